#pragma once

// Turns signals into loop events through a self-pipe: the handler only
// writes the signal's number, and the loop calls back outside signal
// context. One watcher at a time; it restores the default handling of its
// signals when it goes.

#include <functional>
#include <vector>

#include "devserver/EventLoop.h"

namespace devserver {

class SignalWatcher {
public:
    // Calls onSignal(number) from the loop for each signal of signals that
    // arrives. False from ok() when the pipe could not be made, with the
    // errno value of why in failure().
    SignalWatcher(EventLoop& loop, std::vector<int> signals, std::function<void(int)> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

    bool ok() const { return m_readFd >= 0; }
    int failure() const { return m_failure; }

private:
    void drain();

    EventLoop& m_loop;
    std::vector<int> m_signals;
    std::function<void(int)> m_onSignal;
    int m_readFd = -1;
    int m_failure = 0;
};

} // namespace devserver
