#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace baselib_test {

inline sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

inline int boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// A port on 127.0.0.1 that nothing listens on: bound once by the system's choice, then freed.
inline int unusedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int port = boundPort(fd);
    close(fd);
    return port;
}

// A TCP listener on 127.0.0.1 with a port chosen by the system.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 8) : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address = loopback(0);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_fd, backlog);
    }
    ~LoopbackListener() {
        for (int fd : m_fillers)
            close(fd);
        close(m_fd);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int fd() const { return m_fd; }
    int port() const { return boundPort(m_fd); }
    // The next queued connection (blocking); the caller closes it.
    int acceptOne() const { return accept(m_fd, nullptr, nullptr); }

    // Connects clients that are never accepted until one stays unanswered: from then on the
    // accept queue is full and the system drops every new connection request silently.
    void fillBacklog() {
        for (;;) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            fcntl(fd, F_SETFL, O_NONBLOCK);
            sockaddr_in address = loopback(port());
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            m_fillers.push_back(fd);
            pollfd watched{fd, POLLOUT, 0};
            if (poll(&watched, 1, 200) == 0) return;
        }
    }

private:
    int m_fd;
    std::vector<int> m_fillers;
};

} // namespace baselib_test
