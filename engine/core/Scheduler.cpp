/*
 * Each update() runs the per-frame callbacks in priority order, then the timers, then the
 * functions queued by performFunctionInMainThread(). Callbacks and timers of one target share a
 * record that counts its live entries and holds its pause flag, and that goes away with the last
 * entry. During a pass the main vectors neither grow nor shrink: new work waits in the pending
 * vectors and removals only set a flag, until finishPass() applies both. The mutex guards the
 * function queue alone.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/base/Assert.h"

namespace eng {

void Scheduler::scheduleUpdate(void* target, int priority, bool paused, SchedulerFunc callback) {
    ENG_ASSERT(target != nullptr, "scheduleUpdate needs a target");
    ENG_ASSERT(callback != nullptr, "scheduleUpdate needs a callback");
    // Counted first so that replacing the only entry keeps the target's state.
    addTargetEntry(target, paused);
    // Only flagged during a pass, because the callback being replaced may be the one now running.
    if (UpdateEntry* existing = findUpdate(target)) retire(*existing);
    insertUpdate(UpdateEntry{target, priority, std::move(callback)});
    dropRetired();
}

void Scheduler::unscheduleUpdate(void* target) {
    if (UpdateEntry* entry = findUpdate(target)) retire(*entry);
    dropRetired();
}

void Scheduler::schedule(SchedulerFunc callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    ENG_ASSERT(target != nullptr, "schedule needs a target");
    ENG_ASSERT(callback != nullptr, "schedule needs a callback");
    ENG_ASSERT(!key.empty(), "schedule needs a key");
    ENG_ASSERT(interval >= 0.0f && delay >= 0.0f, "negative timer interval or delay");
    if (Timer* existing = findTimer(key, target)) {
        // A live timer of the same key and target takes over the interval and nothing else: the
        // new callback, repeat, delay and paused arguments are ignored, and its elapsed time runs
        // on.
        existing->interval = interval;
        return;
    }
    addTargetEntry(target, paused);
    Timer timer{target, key, std::move(callback), interval, delay, repeat};
    (m_inPass ? m_pendingTimers : m_timers).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* timer = findTimer(key, target)) retire(*timer);
    dropRetired();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // The pending vectors count too: a callback may have scheduled work for the target earlier in
    // this pass.
    for (auto* updates : {&m_updates, &m_pendingUpdates}) {
        for (UpdateEntry& entry : *updates) {
            if (entry.target == target && !entry.removed) retire(entry);
        }
    }
    for (auto* timers : {&m_timers, &m_pendingTimers}) {
        for (Timer& timer : *timers) {
            if (timer.target == target && !timer.removed) retire(timer);
        }
    }
    dropRetired();
}

void Scheduler::pauseTarget(void* target) {
    auto found = m_targets.find(target);
    // A target without entries has no record to hold the flag, so pausing it before anything is
    // scheduled has no effect.
    if (found != m_targets.end()) found->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto found = m_targets.find(target);
    if (found != m_targets.end()) found->second.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto found = m_targets.find(target);
    return found != m_targets.end() && found->second.paused;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(m_functionsMutex);
    m_functions.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    // A nested pass would end in finishPass(), which changes the vectors that the outer loop still
    // refers to.
    ENG_ASSERT(!m_inPass, "Scheduler::update called from a scheduled callback");
    m_inPass = true;
    runUpdates(dt);
    runTimers(dt);
    finishPass();
    // Runs after the pass is closed, so whatever these functions schedule goes straight into the
    // main vectors.
    runMainThreadFunctions();
}

void Scheduler::addTargetEntry(void* target, bool paused) {
    // try_emplace leaves an existing record alone, so `paused` counts only for a target's first
    // entry: scheduling with false on a paused target leaves it paused.
    auto inserted = m_targets.try_emplace(target, TargetState{paused, 0});
    ++inserted.first->second.entries;
}

void Scheduler::removeTargetEntry(void* target) {
    // The record must exist. Each live entry is counted once, so an entry may be retired only
    // once.
    auto found = m_targets.find(target);
    if (--found->second.entries == 0) m_targets.erase(found);
}

bool Scheduler::isTargetActive(void* target) const {
    auto found = m_targets.find(target);
    return found != m_targets.end() && !found->second.paused;
}

// The result points into a vector and is valid only until that vector changes. Flagged entries are
// skipped, since a replaced one can stand beside its successor until the pass ends.
Scheduler::UpdateEntry* Scheduler::findUpdate(void* target) {
    for (auto* updates : {&m_updates, &m_pendingUpdates}) {
        for (UpdateEntry& entry : *updates) {
            if (entry.target == target && !entry.removed) return &entry;
        }
    }
    return nullptr;
}

Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) {
    return const_cast<Timer*>(std::as_const(*this).findTimer(key, target));
}

const Scheduler::Timer* Scheduler::findTimer(const std::string& key, void* target) const {
    for (auto* timers : {&m_timers, &m_pendingTimers}) {
        for (const Timer& timer : *timers) {
            if (timer.target == target && !timer.removed && timer.key == key) return &timer;
        }
    }
    return nullptr;
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    if (m_inPass) {
        m_pendingUpdates.push_back(std::move(entry));
        return;
    }
    // Placed behind equal priorities, so entries of one priority run in the order they were
    // scheduled.
    auto position = std::upper_bound(
        m_updates.begin(), m_updates.end(), entry.priority,
        [](int priority, const UpdateEntry& other) { return priority < other.priority; });
    m_updates.insert(position, std::move(entry));
}

void Scheduler::retire(UpdateEntry& entry) {
    entry.removed = true;
    removeTargetEntry(entry.target);
}

void Scheduler::retire(Timer& timer) {
    timer.removed = true;
    removeTargetEntry(timer.target);
}

void Scheduler::dropRetired() {
    if (m_inPass) return;
    auto removed = [](const auto& entry) { return entry.removed; };
    // The pending vectors need no sweep: they fill only during a pass, and finishPass() filters
    // them.
    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(), removed), m_updates.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), removed), m_timers.end());
}

// Both passes use references into vectors that do not grow during the pass:
// whatever is scheduled meanwhile waits in the pending vectors.
void Scheduler::runUpdates(float dt) {
    for (UpdateEntry& entry : m_updates) {
        // Tested right before the call, so a callback that unschedules or pauses a later target
        // takes effect in this same pass.
        if (!entry.removed && isTargetActive(entry.target)) entry.callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (Timer& timer : m_timers) {
        // A paused timer is not advanced, so time spent paused does not count towards its
        // interval.
        if (!timer.removed && isTargetActive(timer.target)) runTimer(timer, dt);
    }
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    // A delay stands in for the first interval: delay 2 with interval 0.5 is first due after 2
    // seconds, then every 0.5. With both at 0 the timer is due in each pass.
    const float due = timer.delay > 0.0f ? timer.delay : timer.interval;
    if (timer.elapsed < due) return;
    const float elapsed = timer.elapsed;
    // Surplus time is dropped and a timer runs at most once per pass: with interval 1 and dt 2.5
    // the callback runs once, receives 2.5, and counting restarts at 0.
    timer.elapsed = 0.0f;
    timer.delay = 0.0f;
    // Retired before its last run, so that the callback can schedule the same
    // key afresh.
    if (timer.repeat == 0) {
        retire(timer);
    } else if (timer.repeat != kRepeatForever) {
        // `repeat` counts the runs after the coming one: 2 gives three runs, the last of which
        // retires the timer.
        --timer.repeat;
    }
    timer.callback(elapsed);
}

void Scheduler::finishPass() {
    // Cleared first, since dropRetired() does nothing and insertUpdate() only queues while it is
    // set.
    m_inPass = false;
    dropRetired();
    std::vector<UpdateEntry> updates;
    updates.swap(m_pendingUpdates);
    for (UpdateEntry& entry : updates) {
        if (!entry.removed) insertUpdate(std::move(entry));
    }
    std::vector<Timer> timers;
    timers.swap(m_pendingTimers);
    for (Timer& timer : timers) {
        if (!timer.removed) m_timers.push_back(std::move(timer));
    }
}

void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> functions;
    {
        // Held for the swap only: a function that queues another one would otherwise lock the same
        // mutex twice. The newly queued function waits for the next update().
        std::lock_guard<std::mutex> lock(m_functionsMutex);
        functions.swap(m_functions);
    }
    for (const auto& function : functions)
        function();
}

} // namespace eng
