#pragma once

#include <functional>
#include <thread>

#include "tests/support/LoopbackListener.h"

namespace mobrel_test {

// A TCP listener on 127.0.0.1 (port picked by the system) whose thread
// accepts one client, runs serve on it and closes it. The destructor waits
// for serve to return: the caller must make it end (close its side).
class LoopbackServer {
public:
    explicit LoopbackServer(std::function<void(int client)> serve);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_listener.port(); }

private:
    LoopbackListener m_listener{1};
    std::thread m_thread;
};

} // namespace mobrel_test
