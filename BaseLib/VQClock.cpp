/*
 * Supplies wrapped milliseconds, calendar seconds and sleeping. An atomic override replaces the
 * millisecond reading alone; its reserved maximum value means no override is set.
 */
#include "BaseLib/VQClock.h"

#include <sys/time.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace VQBaseLib {

namespace {

constexpr uint64_t kWrapMilliseconds = 65536ull * 1000ull;
constexpr uint64_t kNoOverride = UINT64_MAX;

std::atomic<uint64_t> testTime{kNoOverride};

uint64_t calendarMilliseconds() {
    timeval now{};
    gettimeofday(&now, nullptr);
    // 65,537 s and 250,000 us give 1 * 1000 + 250 = 1,250.
    return static_cast<uint64_t>(now.tv_sec % 65536) * 1000u +
           static_cast<uint64_t>(now.tv_usec) / 1000u;
}

} // namespace

uint64_t VQ_API_GET_TIME() {
    uint64_t overridden = testTime.load(std::memory_order_acquire);
    if (overridden != kNoOverride) return overridden;
    return calendarMilliseconds();
}

int64_t VQ_API_GET_TIMESTAMP() { return static_cast<int64_t>(std::time(nullptr)); }

void VQ_API_SLEEP(int ms) {
    if (ms <= 0) return;
    // 1,500 ms becomes 1 s and 500,000,000 ns, keeping the nanoseconds below one second as
    // nanosleep requires.
    timespec remaining{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    // A signal cuts the sleep short; sleep on for what is left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void VQ_API_TEST_SET_TIME(uint64_t ms) {
    // The modulo also keeps a set time from equalling kNoOverride.
    testTime.store(ms % kWrapMilliseconds, std::memory_order_release);
}

void VQ_API_TEST_ADVANCE_TIME(uint64_t ms) {
    uint64_t current = testTime.load(std::memory_order_acquire);
    uint64_t advanced;
    do {
        // A failed exchange reloads current, so a concurrent clear is noticed here.
        if (current == kNoOverride) return;
        // From 65,535,500, advancing 1,000 gives 500. Reducing ms first keeps the sum from
        // overflowing.
        advanced = (current + ms % kWrapMilliseconds) % kWrapMilliseconds;
    } while (!testTime.compare_exchange_weak(current, advanced, std::memory_order_acq_rel));
}

void VQ_API_TEST_CLEAR_TIME() { testTime.store(kNoOverride, std::memory_order_release); }

} // namespace VQBaseLib
