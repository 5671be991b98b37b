/*
 * Provides a one-client TCP server thread and the matching client socket, both on the loopback
 * interface.
 */
#include "bench/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace mobrel_bench {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

} // namespace

LoopbackServer::LoopbackServer(std::function<void(int client)> serve)
    : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address = Loopback(0);
    bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Listening starts before the constructor returns, so a client can connect even before the
    // thread reaches accept.
    listen(m_fd, 1);
    socklen_t length = sizeof address;
    // Port 0 let the system choose, so the real port is read back here.
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, serve = std::move(serve)] {
        int client = accept(m_fd, nullptr, nullptr);
        serve(client);
        // serve must leave the descriptor open, since it is closed here.
        close(client);
    });
}

LoopbackServer::~LoopbackServer() {
    // The thread uses m_fd in accept, so it is joined before the close; if no client ever
    // connects, the join keeps waiting.
    m_thread.join();
    close(m_fd);
}

int ConnectToLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

} // namespace mobrel_bench
