/*
 * Drives eng::Scheduler with hand-picked frame times and checks which callbacks ran, in which
 * update and with what dt. Callbacks built by the fixture write into two kinds of log: a list of
 * Firing records when the timing matters, and the shared calls list when the order matters. Tests
 * schedule entries, step the scheduler through runFrames() or update(), then compare a whole log,
 * so a missing, extra or misplaced run fails alike. The later tests change the schedule from
 * inside callbacks, where the entries being run through are added, removed, replaced or paused.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using eng::Scheduler;

constexpr unsigned int kForever = Scheduler::kRepeatForever;

// One run of a timer: the update() it happened in (0-based) and the dt passed.
struct Firing {
    int frame;
    float dt;
    // Exact float comparison works because the frame times here are sums of binary fractions such
    // as 0.125 and 0.25, which float adds without rounding. A dt like 0.1 would make the expected
    // totals depend on rounding.
    bool operator==(const Firing& other) const { return frame == other.frame && dt == other.dt; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Firing. Without it a failed comparison prints the raw bytes of the struct.
void PrintTo(const Firing& firing, std::ostream* out) {
    *out << "{" << firing.frame << ", " << firing.dt << "}";
}

// GoogleTest builds a new fixture for each test, so the frame count, the log and the schedule
// start empty. Many callbacks hold references to locals of a test body, so update() must not be
// called once that body has returned.
class SchedulerTest : public ::testing::Test {
protected:
    // Runs update() once per dt, counting frames for the recorders below.
    void runFrames(const std::vector<float>& dts) {
        for (float dt : dts) {
            scheduler.update(dt);
            // Counted after update() returns, so a callback sees the 0-based number of the update
            // it runs in. Tests that call update() directly leave frame at 0.
            ++frame;
        }
    }

    // The list is captured by reference and must outlive every update() that can run the callback.
    eng::SchedulerFunc recordInto(std::vector<Firing>& runs) {
        return [this, &runs](float dt) { runs.push_back({frame, dt}); };
    }

    // The name is moved into the closure because the parameter is gone by the time the callback
    // runs.
    eng::SchedulerFunc appendName(std::string name) {
        return [this, name = std::move(name)](float) { calls.push_back(name); };
    }

    Scheduler scheduler;
    int frame = 0;
    std::vector<std::string> calls;
    // Only the addresses of these matter, as the identity entries are scheduled under; the values
    // are not read.
    int targetA = 0;
    int targetB = 0;
    int targetC = 0;
};

// ---- Interval, delay and repeat --------------------------------------------

struct TimerCase {
    const char* name;
    float interval;
    // Counts the runs after the first: 0 gives one run and 2 gives three, while kForever sets no
    // end.
    unsigned int repeat;
    // When not zero, this is the wait before the first run, in place of the interval. With
    // interval 0.25 and delay 0.75, quarter frames give runs in frames 2 and 3.
    float delay;
    std::vector<float> dts;
    std::vector<Firing> expected;
    // False once the repeats are used up, since a finished timer removes itself; true for a timer
    // that is still waiting.
    bool scheduledAfter;
};

class SchedulerTimerTest : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

// A run passes on all the time gathered since the last one and then starts from zero. In the
// uneven case, 0.125 + 0.25 + 0.125 reaches 0.5 in frame 2, and the 0.75 of frame 3 gives one run
// with 0.75. The 0.25 above the interval is not kept, or frame 4 would reach 0.5 and run too.
TEST_P(SchedulerTimerTest, RunsAtTheExpectedFramesWithTheAccumulatedTime) {
    const TimerCase& c = GetParam();
    std::vector<Firing> runs;
    scheduler.schedule(recordInto(runs), &targetA, c.interval, c.repeat, c.delay, false, "t");
    runFrames(c.dts);
    EXPECT_EQ(runs, c.expected);
    EXPECT_EQ(scheduler.isScheduled("t", &targetA), c.scheduledAfter);
}

// The running total goes from 0.25 after frame 0 to 1.5 after frame 5, so an interval of 0.5 comes
// due in frames 1, 3 and 5.
const std::vector<float> kSixQuarters(6, 0.25f);

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Timers, SchedulerTimerTest,
    ::testing::Values(
        TimerCase{"ZeroIntervalEveryFrame", 0.0f, kForever, 0.0f, {0.25f, 0.5f, 0.125f},
                  {{0, 0.25f}, {1, 0.5f}, {2, 0.125f}}, true},
        TimerCase{"IntervalBelowFrameOncePerFrame", 0.125f, kForever, 0.0f, {0.25f, 0.25f, 0.5f},
                  {{0, 0.25f}, {1, 0.25f}, {2, 0.5f}}, true},
        TimerCase{"IntervalOfTwoFrames", 0.5f, kForever, 0.0f, kSixQuarters,
                  {{1, 0.5f}, {3, 0.5f}, {5, 0.5f}}, true},
        TimerCase{"UnevenFramesPassAccumulatedTime", 0.5f, kForever, 0.0f,
                  {0.125f, 0.25f, 0.125f, 0.75f, 0.25f}, {{2, 0.5f}, {3, 0.75f}}, true},
        TimerCase{"RepeatZeroRunsOnce", 0.5f, 0, 0.0f, kSixQuarters, {{1, 0.5f}}, false},
        TimerCase{"RepeatTwoRunsThrice", 0.25f, 2, 0.0f, kSixQuarters,
                  {{0, 0.25f}, {1, 0.25f}, {2, 0.25f}}, false},
        TimerCase{"DelayReplacesTheFirstInterval", 0.25f, 1, 0.75f, kSixQuarters,
                  {{2, 0.75f}, {3, 0.25f}}, false},
        TimerCase{"DelayShorterThanInterval", 1.0f, kForever, 0.5f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                  {{0, 0.5f}, {2, 1.0f}, {4, 1.0f}}, true},
        TimerCase{"OnceAfterDelay", 0.0f, 0, 0.5f, kSixQuarters, {{1, 0.5f}}, false},
        TimerCase{"NotDueYet", 1.0f, kForever, 0.0f, {0.25f, 0.5f}, {}, true}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });
// clang-format on

// ---- Keys -------------------------------------------------------------------

// Scheduling a key again only changes the interval of the existing timer.
TEST_F(SchedulerTest, ReschedulingAKeyUpdatesTheInterval) {
    std::vector<Firing> first;
    std::vector<Firing> second;
    scheduler.schedule(recordInto(first), &targetA, 1.0f, kForever, 0.0f, false, "k");
    scheduler.schedule(recordInto(second), &targetA, 0.25f, kForever, 0.0f, false, "k");
    runFrames({0.25f, 0.25f});
    // Two quarter frames add up to 0.5, so the old interval of 1.0 would give no run at all. The
    // second callback is dropped and the first one keeps running.
    EXPECT_EQ(first, (std::vector<Firing>{{0, 0.25f}, {1, 0.25f}}));
    EXPECT_TRUE(second.empty());
}

TEST_F(SchedulerTest, KeysAreSeparatePerTarget) {
    scheduler.schedule(appendName("A.k"), &targetA, 0.0f, kForever, 0.0f, false, "k");
    scheduler.schedule(appendName("A.j"), &targetA, 0.0f, kForever, 0.0f, false, "j");
    scheduler.schedule(appendName("B.k"), &targetB, 0.0f, kForever, 0.0f, false, "k");
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.k", "A.j", "B.k"}));

    // A timer is named by key and target together, so this leaves both the other key of A and the
    // same key of B.
    scheduler.unschedule("k", &targetA);
    EXPECT_FALSE(scheduler.isScheduled("k", &targetA));
    EXPECT_TRUE(scheduler.isScheduled("k", &targetB));
    calls.clear();
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.j", "B.k"}));
}

TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOtherTargets) {
    // Target A gets both an update and a timer, because one call has to remove both kinds.
    scheduler.scheduleUpdate(&targetA, 0, false, appendName("A.update"));
    scheduler.schedule(appendName("A.k"), &targetA, 0.0f, kForever, 0.0f, false, "k");
    scheduler.schedule(appendName("B.k"), &targetB, 0.0f, kForever, 0.0f, false, "k");
    scheduler.unscheduleAllForTarget(&targetA);
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.k"}));
    EXPECT_FALSE(scheduler.isScheduled("k", &targetA));
}

// ---- Pause and resume -------------------------------------------------------

// A paused target neither runs nor accumulates time.
TEST_F(SchedulerTest, PausedTargetDoesNotAccumulate) {
    std::vector<Firing> timerRuns;
    std::vector<Firing> updateRuns;
    scheduler.schedule(recordInto(timerRuns), &targetA, 0.5f, kForever, 0.0f, false, "t");
    scheduler.scheduleUpdate(&targetA, 0, false, recordInto(updateRuns));
    runFrames({0.25f});
    scheduler.pauseTarget(&targetA);
    EXPECT_TRUE(scheduler.isTargetPaused(&targetA));
    runFrames({0.25f, 0.25f, 0.25f});
    scheduler.resumeTarget(&targetA);
    EXPECT_FALSE(scheduler.isTargetPaused(&targetA));
    runFrames({0.25f});
    // Frame 0 adds 0.25, frames 1 to 3 add nothing, and frame 4 brings the total to 0.5. Frames
    // are still counted during the pause, hence the 4; had the time counted as well, the dt would
    // not be 0.5.
    EXPECT_EQ(timerRuns, (std::vector<Firing>{{4, 0.5f}}));
    EXPECT_EQ(updateRuns, (std::vector<Firing>{{0, 0.25f}, {4, 0.25f}}));
}

TEST_F(SchedulerTest, ScheduledPausedWaitsForResume) {
    scheduler.scheduleUpdate(&targetA, 0, true, appendName("A.update"));
    scheduler.update(0.25f);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(scheduler.isTargetPaused(&targetA));
    scheduler.resumeTarget(&targetA);
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.update"}));
}

// Pause belongs to the target: a later entry joins the target's state, and the
// state is forgotten once nothing is scheduled for the target.
TEST_F(SchedulerTest, PauseStateIsPerTarget) {
    // With nothing scheduled for the target there is no state to pause, so the call leaves no
    // trace.
    scheduler.pauseTarget(&targetA);
    EXPECT_FALSE(scheduler.isTargetPaused(&targetA));

    scheduler.schedule(appendName("A.k"), &targetA, 0.0f, kForever, 0.0f, true, "k");
    // Asks for an unpaused timer, but the target is already paused through "k", so this one waits
    // too.
    scheduler.schedule(appendName("A.j"), &targetA, 0.0f, kForever, 0.0f, false, "j");
    scheduler.scheduleUpdate(&targetB, 0, false, appendName("B.update"));
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.update"}));

    scheduler.unscheduleAllForTarget(&targetA);
    EXPECT_FALSE(scheduler.isTargetPaused(&targetA));
    scheduler.schedule(appendName("A.k"), &targetA, 0.0f, kForever, 0.0f, false, "k");
    calls.clear();
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"B.update", "A.k"}));
}

// ---- Update priorities ------------------------------------------------------

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrder) {
    int targets[5] = {};
    const int priorities[5] = {5, -1, 0, 5, 2};
    for (int i = 0; i < 5; ++i) {
        scheduler.scheduleUpdate(&targets[i], priorities[i], false,
                                 appendName("u" + std::to_string(i)));
    }
    scheduler.update(0.25f);
    // The sorted priorities are -1, 0, 2, 5, 5. The tie between u0 and u3 goes to the one
    // scheduled first.
    EXPECT_EQ(calls, (std::vector<std::string>{"u1", "u2", "u4", "u0", "u3"}));
}

// Updates come before timers, timers before the main-thread functions.
TEST_F(SchedulerTest, UpdateOrdersUpdatesTimersAndFunctions) {
    // Scheduled in the reverse of the expected order, so the result cannot come from scheduling
    // order.
    scheduler.performFunctionInMainThread([this] { calls.push_back("function"); });
    scheduler.schedule(appendName("timer"), &targetA, 0.0f, kForever, 0.0f, false, "t");
    scheduler.scheduleUpdate(&targetB, 10, false, appendName("update"));
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "timer", "function"}));
}

TEST_F(SchedulerTest, SchedulingAnUpdateAgainReplacesIt) {
    scheduler.scheduleUpdate(&targetA, 1, false, appendName("A.old"));
    scheduler.scheduleUpdate(&targetB, 2, false, appendName("B"));
    scheduler.scheduleUpdate(&targetA, 3, false, appendName("A.new"));
    scheduler.update(0.25f);
    // A.new runs after B, so the new priority 3 counts as well as the new callback. This differs
    // from timers, where scheduling a key again keeps the old callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A.new"}));
}

// ---- Changes made by callbacks during update() ------------------------------

TEST_F(SchedulerTest, CallbacksUnscheduleThemselves) {
    std::vector<Firing> timerRuns;
    int updateRuns = 0;
    scheduler.schedule(
        [&](float dt) {
            timerRuns.push_back({frame, dt});
            // Removes the entry whose function is still running, so the scheduler has to keep that
            // function alive until it returns.
            scheduler.unschedule("t", &targetA);
        },
        &targetA, 0.0f, kForever, 0.0f, false, "t");
    scheduler.scheduleUpdate(&targetB, 0, false, [&](float) {
        ++updateRuns;
        scheduler.unscheduleUpdate(&targetB);
    });
    runFrames({0.25f, 0.25f, 0.25f});
    EXPECT_EQ(timerRuns, (std::vector<Firing>{{0, 0.25f}}));
    EXPECT_EQ(updateRuns, 1);
    EXPECT_FALSE(scheduler.isScheduled("t", &targetA));
}

// Removing an entry that already ran must not skip the next one; removing one
// that has not run yet keeps it from running.
TEST_F(SchedulerTest, UpdateUnschedulesOtherTargetsWithoutSkipping) {
    scheduler.scheduleUpdate(&targetA, 1, false, appendName("A"));
    scheduler.scheduleUpdate(&targetB, 2, false, [this](float) {
        calls.push_back("B");
        // In the second update both targets are already gone, so these removals must also be
        // harmless when there is nothing to remove.
        scheduler.unscheduleUpdate(&targetA);
        scheduler.unscheduleAllForTarget(&targetC);
    });
    scheduler.scheduleUpdate(&targetC, 3, false, appendName("C"));
    int targetD = 0;
    scheduler.scheduleUpdate(&targetD, 4, false, appendName("D"));
    scheduler.update(0.25f);
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "D", "B", "D"}));
}

TEST_F(SchedulerTest, TimerUnschedulesOtherTimersWithoutSkipping) {
    scheduler.schedule(appendName("A"), &targetA, 0.0f, kForever, 0.0f, false, "t");
    scheduler.schedule(
        [this](float) {
            calls.push_back("B");
            // A and C have no other timers, so removing these empties their targets in the middle
            // of the pass. B2, the second timer of the running target, must still get its turn.
            scheduler.unschedule("t", &targetA);
            scheduler.unschedule("t", &targetC);
        },
        &targetB, 0.0f, kForever, 0.0f, false, "t");
    scheduler.schedule(appendName("C"), &targetC, 0.0f, kForever, 0.0f, false, "t");
    scheduler.schedule(appendName("B2"), &targetB, 0.0f, kForever, 0.0f, false, "t2");
    scheduler.update(0.25f);
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "B2", "B", "B2"}));
}

// Entries scheduled during update() start with the next update(), and a timer
// scheduled then does not count the dt of the update it was scheduled in.
TEST_F(SchedulerTest, EntriesAddedDuringUpdateStartNextUpdate) {
    std::vector<Firing> timerRuns;
    scheduler.scheduleUpdate(&targetB, 1, false, [this, &timerRuns](float) {
        calls.push_back("B");
        if (frame != 0) return;
        // Priority 0 puts A ahead of B, but only from the next update, which gives B, then A and
        // B.
        scheduler.scheduleUpdate(&targetA, 0, false, appendName("A"));
        scheduler.schedule(recordInto(timerRuns), &targetC, 0.0f, kForever, 0.0f, false, "t");
    });
    runFrames({0.5f, 0.25f});
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "B"}));
    EXPECT_EQ(timerRuns, (std::vector<Firing>{{1, 0.25f}}));
}

// A timer unscheduled and scheduled again by a callback is a new timer.
TEST_F(SchedulerTest, TimerReplacedDuringUpdateStartsAfresh) {
    std::vector<Firing> replacement;
    scheduler.schedule(
        [&](float) {
            if (frame != 1) return;
            // The callback goes on to use its captures after this call, so removing the timer must
            // not destroy the running closure.
            scheduler.unschedule("t", &targetA);
            scheduler.schedule(recordInto(replacement), &targetA, 0.5f, kForever, 0.0f, false, "t");
        },
        &targetA, 0.0f, kForever, 0.0f, false, "t");
    runFrames(kSixQuarters);
    // The replacement counts from frame 2, so it reaches 0.5 in frame 3 and again in frame 5.
    // Counting the dt of frame 1 would move the runs to frames 2 and 4.
    EXPECT_EQ(replacement, (std::vector<Firing>{{3, 0.5f}, {5, 0.5f}}));
}

// The last run of a timer may schedule its own key again.
TEST_F(SchedulerTest, OneShotTimerRearmsItself) {
    std::vector<Firing> runs;
    // A named std::function lets the lambda pass itself to schedule() again through the captured
    // reference.
    std::function<void(float)> oneShot = [&](float dt) {
        runs.push_back({frame, dt});
        // The finished timer must no longer count as scheduled here; otherwise this call would
        // only change its interval and the new run would be lost. The third run does not schedule
        // again, so frame 3 stays empty.
        if (runs.size() < 3) scheduler.schedule(oneShot, &targetA, 0.5f, 0, 0.0f, false, "once");
    };
    scheduler.schedule(oneShot, &targetA, 0.5f, 0, 0.0f, false, "once");
    runFrames({0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(runs, (std::vector<Firing>{{0, 0.5f}, {1, 0.5f}, {2, 0.5f}}));
    EXPECT_FALSE(scheduler.isScheduled("once", &targetA));
}

TEST_F(SchedulerTest, CallbackPausesALaterTarget) {
    scheduler.scheduleUpdate(&targetA, 1, false, [this](float) {
        calls.push_back("A");
        // The pause applies within the same update, to both the update and the timer of B.
        scheduler.pauseTarget(&targetB);
    });
    scheduler.scheduleUpdate(&targetB, 2, false, appendName("B"));
    scheduler.schedule(appendName("B.t"), &targetB, 0.0f, kForever, 0.0f, false, "t");
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

// ---- Main-thread functions --------------------------------------------------

TEST_F(SchedulerTest, FunctionsRunInOrderAndRequeuedOnesWaitAnUpdate) {
    scheduler.performFunctionInMainThread([this] {
        calls.push_back("first");
        // Queued while the queue is being run, so it waits for the next update(); a function that
        // queues itself again therefore cannot keep update() from returning.
        scheduler.performFunctionInMainThread([this] { calls.push_back("queued by first"); });
    });
    scheduler.performFunctionInMainThread([this] { calls.push_back("second"); });
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    scheduler.update(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "queued by first"}));
    // A further update adds nothing, which shows that each queued function runs once.
    scheduler.update(0.25f);
    EXPECT_EQ(calls.size(), 3u);
}

} // namespace
