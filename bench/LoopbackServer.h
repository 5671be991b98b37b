#pragma once

#include <functional>
#include <thread>

namespace mobrel_bench {

// A TCP listener on 127.0.0.1 (port picked by the system) whose thread
// accepts one client, runs serve on it and closes it. The destructor waits
// for serve to return: the benchmark must make it end (close its side).
class LoopbackServer {
public:
    explicit LoopbackServer(std::function<void(int client)> serve);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }

private:
    int m_fd;
    int m_port = 0;
    std::thread m_thread;
};

// A blocking client socket connected to the port on 127.0.0.1.
int ConnectToLoopback(int port);

} // namespace mobrel_bench
