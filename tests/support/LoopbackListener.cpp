/*
 * Sets up IPv4 loopback sockets for tests. Binding to port 0 lets the system choose, and
 * boundPort() reads the choice back, so the number is never stored separately.
 */
#include "tests/support/LoopbackListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace mobrel_test {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

int unusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int port = boundPort(fd);
    // Nothing reserves the port from here on, so it should be used soon.
    close(fd);
    return port;
}

int connectToLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

LoopbackListener::LoopbackListener(int backlog) : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address = loopback(0);
    bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(m_fd, backlog);
}

LoopbackListener::~LoopbackListener() {
    // The fillers stay open until now because they keep the accept queue full.
    for (int fd : m_fillers)
        close(fd);
    close(m_fd);
}

int LoopbackListener::acceptOne() const { return accept(m_fd, nullptr, nullptr); }

void LoopbackListener::fillBacklog() {
    for (;;) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        // Non-blocking, so connect returns at once and poll limits the wait.
        fcntl(fd, F_SETFL, O_NONBLOCK);
        sockaddr_in address = loopback(port());
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        m_fillers.push_back(fd);
        pollfd watched{fd, POLLOUT, 0};
        // A completed or refused connection makes poll return at once, and the loop adds another.
        // Only 200 ms of silence returns 0, the sign that the queue is full.
        if (poll(&watched, 1, 200) == 0) return;
    }
}

} // namespace mobrel_test
