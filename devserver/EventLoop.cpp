/*
 * Serves file descriptors and timers from one poll() loop on the thread that calls run(). A round
 * builds the poll list from m_watches, sleeps until the nearest timer at most, then fires due
 * timers before it dispatches ready descriptors. Handlers may change watches and timers, so both
 * steps walk a snapshot and look each entry up again.
 */
#include "devserver/EventLoop.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace devserver {

void EventLoop::watch(int fd, short events, ReadyHandler onReady) {
    m_watches[fd] = Watch{events, std::move(onReady)};
}

void EventLoop::setEvents(int fd, short events) {
    auto found = m_watches.find(fd);
    if (found != m_watches.end()) found->second.events = events;
}

void EventLoop::unwatch(int fd) { m_watches.erase(fd); }

// Timers fire once; a handler that wants to repeat calls after() again.
EventLoop::TimerId EventLoop::after(int delayMs, TimerHandler onDue) {
    TimerId id = m_nextTimer++;
    m_timers[id] = Timer{Clock::now() + std::chrono::milliseconds(delayMs), std::move(onDue)};
    return id;
}

void EventLoop::cancel(TimerId id) { m_timers.erase(id); }

bool EventLoop::run() {
    m_stopping = false;
    std::vector<pollfd> fds;
    while (!m_stopping) {
        fds.clear();
        for (const auto& [fd, watch] : m_watches)
            fds.push_back(pollfd{fd, watch.events, 0});
        int ready = poll(fds.data(), fds.size(), msUntilNextTimer());
        // A signal only cuts the sleep short: due timers still fire and m_stopping is tested
        // again.
        if (ready < 0 && errno != EINTR) return false;
        fireDueTimers();
        if (ready > 0) dispatchReady(fds);
    }
    return true;
}

int EventLoop::msUntilNextTimer() const {
    // poll() takes -1 as no time limit.
    if (m_timers.empty()) return -1;
    Clock::time_point next = Clock::time_point::max();
    for (const auto& entry : m_timers)
        next = std::min(next, entry.second.due);
    // Rounded up, because 0.4 ms cut to 0 would make the loop spin until the timer is due.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return wait < 0 ? 0 : static_cast<int>(wait);
}

void EventLoop::fireDueTimers() {
    Clock::time_point now = Clock::now();
    std::vector<TimerId> due;
    for (const auto& [id, timer] : m_timers)
        if (timer.due <= now) due.push_back(id);
    for (TimerId id : due) {
        // A handler may cancel timers that are due in this same round.
        auto found = m_timers.find(id);
        if (found == m_timers.end()) continue;
        // Moved out and erased before the call, so the handler can cancel its own id without
        // destroying the function that is running.
        TimerHandler onDue = std::move(found->second.onDue);
        m_timers.erase(found);
        onDue();
    }
}

void EventLoop::dispatchReady(const std::vector<pollfd>& fds) {
    for (const pollfd& entry : fds) {
        if (entry.revents == 0) continue;
        // An earlier handler of this round may have dropped or replaced the fd.
        auto found = m_watches.find(entry.fd);
        if (found == m_watches.end()) continue;
        // A copy, because the handler may unwatch its own fd.
        ReadyHandler onReady = found->second.onReady;
        onReady(entry.revents);
    }
}

} // namespace devserver
