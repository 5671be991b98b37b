#include "BaseLib/VQClock.h"
#include "BaseLib/VQXTimer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace VQBaseLib;

namespace {

constexpr uint64_t kWrap = 65536ull * 1000ull;

// Drives the timer on the test clock: no real waiting, no timing assertions. Each firing runs
// onFire, which may touch the timer or the clock.
class TimerTest : public ::testing::Test {
public:
    void onTimer(NetEventDispatcher& sender, VQXEvent& event) {
        lastSender = &sender;
        EXPECT_EQ(-1, event.GetType());
        ++firings;
        if (onFire) onFire();
    }

protected:
    void SetUp() override {
        VQ_API_TEST_SET_TIME(1000000);
        timer.AddListener(VQXTimer::kTimerEvent, new Delegate(this, &TimerTest::onTimer));
    }
    void TearDown() override { VQ_API_TEST_CLEAR_TIME(); }

    // Advances the clock by ms and updates; whether the timer fired.
    bool updateAfter(uint64_t ms) {
        int before = firings;
        VQ_API_TEST_ADVANCE_TIME(ms);
        timer.Update();
        return firings > before;
    }

    VQXTimer timer{30000};
    int firings = 0;
    NetEventDispatcher* lastSender = nullptr;
    std::function<void()> onFire;
};

} // namespace

// It fires on the first update at or after the interval, then one interval after that firing.
TEST_F(TimerTest, FiresEachFullInterval) {
    timer.Start();
    EXPECT_FALSE(updateAfter(29999));
    EXPECT_TRUE(updateAfter(1));
    EXPECT_FALSE(updateAfter(29999));
    EXPECT_TRUE(updateAfter(5000)); // late updates fire once, not once per missed period
    EXPECT_FALSE(updateAfter(0));
    EXPECT_EQ(2, firings);
    EXPECT_EQ(&timer, lastSender);
}

// The next period starts when the listener returns: the listener's own run time is not counted.
TEST_F(TimerTest, ListenerRunTimeIsNotCounted) {
    onFire = [] { VQ_API_TEST_ADVANCE_TIME(20000); };
    timer.Start();
    EXPECT_TRUE(updateAfter(30000));
    EXPECT_FALSE(updateAfter(29999));
    EXPECT_TRUE(updateAfter(1));
}

// A timer never started, or stopped, never fires.
TEST_F(TimerTest, StoppedTimerNeverFires) {
    EXPECT_FALSE(updateAfter(100000));
    timer.Start();
    timer.Stop();
    EXPECT_FALSE(updateAfter(100000));
}

// A listener that stops the timer gets exactly one firing.
TEST_F(TimerTest, ListenerThatStopsFiresOnce) {
    onFire = [this] { timer.Stop(); };
    timer.Start();
    EXPECT_TRUE(updateAfter(30000));
    EXPECT_FALSE(updateAfter(30000));
    EXPECT_FALSE(updateAfter(30000));
    EXPECT_EQ(1, firings);
}

// SetInterval(0) keeps the interval; another value replaces it.
TEST_F(TimerTest, ZeroIntervalIsIgnoredBySetInterval) {
    timer.SetInterval(0);
    timer.Start();
    EXPECT_FALSE(updateAfter(29999));
    EXPECT_TRUE(updateAfter(1));
    timer.SetInterval(100);
    EXPECT_TRUE(updateAfter(100));
}

// Restarting a running timer restarts its period.
TEST_F(TimerTest, RestartRestartsThePeriod) {
    timer.Start();
    VQ_API_TEST_ADVANCE_TIME(20000);
    timer.Start();
    EXPECT_FALSE(updateAfter(29999));
    EXPECT_TRUE(updateAfter(1));
}

// Across the clock's wrap the unsigned difference is huge, so a running timer fires at once.
TEST_F(TimerTest, ClockWrapFiresAtOnce) {
    VQ_API_TEST_SET_TIME(kWrap - 500);
    timer.Start();
    EXPECT_TRUE(updateAfter(1000));
    EXPECT_FALSE(updateAfter(29999));
    EXPECT_TRUE(updateAfter(1));
}

// A timer built without an interval fires at every update once started.
TEST_F(TimerTest, DefaultTimerFiresAtEveryUpdate) {
    VQXTimer everyUpdate;
    everyUpdate.AddListener(VQXTimer::kTimerEvent, new Delegate(this, &TimerTest::onTimer));
    everyUpdate.Update();
    everyUpdate.Start();
    everyUpdate.Update();
    everyUpdate.Update();
    EXPECT_EQ(2, firings);
    EXPECT_EQ(&everyUpdate, lastSender);
}
