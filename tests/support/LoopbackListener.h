#pragma once

#include <netinet/in.h>

#include <vector>

namespace mobrel_test {

// The address of port on 127.0.0.1.
sockaddr_in loopback(int port);
// The local port fd is bound to.
int boundPort(int fd);
// A port on 127.0.0.1 that nothing listens on: bound once by the system's choice, then freed.
int unusedPort();
// A blocking client socket connected to port on 127.0.0.1; the caller closes it.
int connectToLoopback(int port);

// A TCP listener on 127.0.0.1 with a port chosen by the system.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 8);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int fd() const { return m_fd; }
    int port() const { return boundPort(m_fd); }
    // The next queued connection (blocking); the caller closes it.
    int acceptOne() const;

    // Connects clients that are never accepted until one stays unanswered: from then on the
    // accept queue is full and the system drops every new connection request silently.
    void fillBacklog();

private:
    int m_fd;
    std::vector<int> m_fillers;
};

} // namespace mobrel_test
