#pragma once

#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

using SchedulerFunc = std::function<void(float)>;

// Runs per-frame and interval callbacks for targets (any object address) and
// functions handed over from other threads. Everything except
// performFunctionInMainThread() belongs to the thread that calls update().
//
// Callbacks may schedule and unschedule anything, themselves included, while
// update() runs: removals take effect at once (a removed entry does not run
// later in the same update), additions start with the next update().
//
// Pausing is per target: a paused target's update and timers neither run nor
// accumulate time. The state is kept while the target has anything scheduled;
// the `paused` argument of scheduleUpdate() and schedule() sets it only when
// the target has nothing scheduled yet, otherwise the target keeps its state.
class Scheduler {
public:
    // As `repeat`: run until unscheduled.
    static constexpr unsigned int kRepeatForever = std::numeric_limits<unsigned int>::max();

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls `callback` with dt on every update(), lower priorities first,
    // equal priorities in scheduling order. A target has at most one update:
    // scheduling it again replaces the callback and the priority.
    void scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback);
    // Stops the target's update; no effect when it has none.
    void unscheduleUpdate(void* target);

    // Schedules the interval timer `key` of `target`. The timer accumulates
    // the dt of each update(). Its first run comes once `delay` seconds have
    // accumulated (delay > 0) or once `interval` seconds have (delay 0); each
    // later run once `interval` seconds have accumulated since the previous
    // run. A run passes the time accumulated since the previous run (or since
    // scheduling) and restarts the count from zero, so a timer runs at most
    // once per update(). It runs 1 + `repeat` times, then removes itself;
    // kRepeatForever keeps it until unscheduled. Scheduling an existing key of
    // the target again only sets the new interval (callback, repeat, delay and
    // the accumulated time stay). Seconds; interval and delay must be >= 0.
    void schedule(SchedulerFunc callback, void* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    // Removes the timer `key` of `target`; no effect when there is none.
    void unschedule(const std::string& key, void* target);
    // True while the timer `key` of `target` is scheduled (false once it has
    // made its last run or was unscheduled).
    bool isScheduled(const std::string& key, void* target) const;
    // Removes the target's update and all its timers.
    void unscheduleAllForTarget(void* target);

    // Pause and resume a target's update and timers. No effect on a target
    // with nothing scheduled; isTargetPaused() is false for it.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Queues `function` to run on the updating thread during the next
    // update(), after the timers, in the order queued. Callable from any
    // thread; a function queued by such a function runs in the update after.
    void performFunctionInMainThread(std::function<void()> function);

    // Runs the updates by priority, then the timers, then the queued
    // functions. dt: seconds since the previous update(). Not reentrant.
    void update(float dt);

private:
    struct UpdateEntry {
        void* target;
        int priority;
        SchedulerFunc callback;
        bool removed = false;
    };
    struct Timer {
        void* target;
        std::string key;
        SchedulerFunc callback;
        float interval;
        float delay;
        // Runs still to come after the next one; kRepeatForever never counts down.
        unsigned int repeat;
        float elapsed = 0.0f;
        bool removed = false;
    };
    struct TargetState {
        bool paused;
        unsigned int entries;
    };

    void addTargetEntry(void* target, bool paused);
    void removeTargetEntry(void* target);
    bool isTargetActive(void* target) const;

    UpdateEntry* findUpdate(void* target);
    Timer* findTimer(const std::string& key, void* target);
    const Timer* findTimer(const std::string& key, void* target) const;
    void insertUpdate(UpdateEntry entry);
    // Marks an entry removed; its storage goes in dropRetired().
    void retire(UpdateEntry& entry);
    void retire(Timer& timer);
    // Erases retired entries, except during a pass, whose callbacks may be
    // running from them.
    void dropRetired();

    void runUpdates(float dt);
    void runTimers(float dt);
    void runTimer(Timer& timer, float dt);
    void finishPass();
    void runMainThreadFunctions();

    // Sorted by priority, stable for equal priorities.
    std::vector<UpdateEntry> m_updates;
    std::vector<Timer> m_timers;
    // Entries scheduled while a pass runs; they join after it.
    std::vector<UpdateEntry> m_pendingUpdates;
    std::vector<Timer> m_pendingTimers;
    std::unordered_map<void*, TargetState> m_targets;
    bool m_inPass = false;

    std::mutex m_functionsMutex;
    std::vector<std::function<void()>> m_functions;
};

} // namespace eng
