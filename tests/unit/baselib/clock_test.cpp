#include "BaseLib/VQClock.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <ctime>

using namespace VQBaseLib;

namespace {

constexpr uint64_t kWrap = 65536ull * 1000ull;

uint64_t calendarMilliseconds() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<uint64_t>(now.tv_sec % 65536) * 1000u +
           static_cast<uint64_t>(now.tv_usec) / 1000u;
}

class ClockOverride : public ::testing::Test {
protected:
    void TearDown() override { VQ_API_TEST_CLEAR_TIME(); }
};

} // namespace

// A set time is read back exactly and moves only when advanced.
TEST_F(ClockOverride, SetTimeIsReadUntilAdvanced) {
    VQ_API_TEST_SET_TIME(1234);
    EXPECT_EQ(1234u, VQ_API_GET_TIME());
    EXPECT_EQ(1234u, VQ_API_GET_TIME());
    VQ_API_TEST_ADVANCE_TIME(30000);
    EXPECT_EQ(31234u, VQ_API_GET_TIME());
}

// The set clock wraps at 65,536 s like the real one, so tests can cross the wrap.
TEST_F(ClockOverride, WrapsLikeTheRealClock) {
    VQ_API_TEST_SET_TIME(kWrap - 1000);
    VQ_API_TEST_ADVANCE_TIME(2500);
    EXPECT_EQ(1500u, VQ_API_GET_TIME());
    VQ_API_TEST_SET_TIME(kWrap + 7);
    EXPECT_EQ(7u, VQ_API_GET_TIME());
    VQ_API_TEST_ADVANCE_TIME(3 * kWrap);
    EXPECT_EQ(7u, VQ_API_GET_TIME());
}

// Cleared, the clock is the calendar one again, and advancing no longer moves it.
TEST_F(ClockOverride, ClearedClockIsTheCalendarClock) {
    VQ_API_TEST_SET_TIME(5);
    VQ_API_TEST_CLEAR_TIME();
    VQ_API_TEST_ADVANCE_TIME(5);
    uint64_t before = calendarMilliseconds();
    uint64_t reading = VQ_API_GET_TIME();
    uint64_t after = calendarMilliseconds();
    if (after >= before) { // the calendar clock did not wrap in between
        EXPECT_LE(before, reading);
        EXPECT_GE(after, reading);
    }

    time_t beforeStamp = std::time(nullptr);
    int64_t stamp = VQ_API_GET_TIMESTAMP();
    time_t afterStamp = std::time(nullptr);
    EXPECT_LE(beforeStamp, stamp);
    EXPECT_GE(afterStamp, stamp);
}
