#pragma once

// A single-threaded poll() loop: file descriptors watched for readiness and
// one-shot timers. Every server of the program registers on the same loop,
// so nothing here may block.

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace devserver {

class EventLoop {
public:
    using ReadyHandler = std::function<void(short revents)>;
    using TimerHandler = std::function<void()>;
    using TimerId = uint64_t;

    // Calls onReady with poll()'s revents whenever fd is ready for events
    // (POLLIN, POLLOUT or both; 0 watches only for errors and hang-ups).
    // Watching an fd again replaces its handler.
    void watch(int fd, short events, ReadyHandler onReady);
    // Changes the events of a watched fd; ignored for an fd not watched.
    void setEvents(int fd, short events);
    // Stops watching fd (safe from within its own handler).
    void unwatch(int fd);

    // Calls onDue once, after at least delayMs milliseconds.
    TimerId after(int delayMs, TimerHandler onDue);
    // Drops a timer that has not fired yet; unknown ids are ignored.
    void cancel(TimerId id);

    // Dispatches events until stop() is called. False when poll() fails, errno
    // telling why.
    bool run();
    // Makes run() return after the current dispatch round.
    void stop() { m_stopping = true; }

private:
    using Clock = std::chrono::steady_clock;
    struct Watch {
        short events;
        ReadyHandler onReady;
    };
    struct Timer {
        Clock::time_point due;
        TimerHandler onDue;
    };

    int msUntilNextTimer() const;
    void fireDueTimers();
    void dispatchReady(const std::vector<pollfd>& fds);

    std::map<int, Watch> m_watches;
    std::map<TimerId, Timer> m_timers;
    TimerId m_nextTimer = 1;
    bool m_stopping = false;
};

} // namespace devserver
