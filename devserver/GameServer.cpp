#include "devserver/GameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "devserver/ClientSession.h"
#include "devserver/Log.h"

namespace devserver {

namespace {

// How long accepting rests when the process is out of descriptors.
constexpr int kAcceptRetryMs = 100;

std::string clientName(const ClientSession& session) {
    return "client " + std::to_string(session.number());
}

} // namespace

struct GameServer::Client {
    int fd;
    std::unique_ptr<ClientSession> session;
    bool pausedForGap = false;
    EventLoop::TimerId gapTimer = 0;
};

GameServer::GameServer(EventLoop& loop) : m_loop(loop) {}

GameServer::~GameServer() { close(); }

bool GameServer::listen(uint16_t port, std::string& error) {
    std::string where = "127.0.0.1:" + std::to_string(port);
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listener < 0) {
        error = "cannot create a socket: " + std::string(strerror(errno));
        return false;
    }
    int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(m_listener, SOMAXCONN) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        error = "cannot listen on " + where + ": " + strerror(errno);
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_loop.watch(m_listener, POLLIN, [this](short) { acceptClients(); });
    return true;
}

void GameServer::close() {
    while (!m_clients.empty())
        drop(*m_clients.begin()->second);
    if (m_listener >= 0) {
        m_loop.unwatch(m_listener);
        ::close(m_listener);
        m_listener = -1;
    }
}

void GameServer::acceptClients() {
    for (;;) {
        int fd = accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd >= 0) {
            addClient(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            logLine("cannot accept a client: " + std::string(strerror(errno)));
            pauseAccepting();
        }
        return;
    }
}

void GameServer::pauseAccepting() {
    m_loop.setEvents(m_listener, 0);
    m_loop.after(kAcceptRetryMs, [this] {
        if (m_listener >= 0) m_loop.setEvents(m_listener, POLLIN);
    });
}

void GameServer::addClient(int fd) {
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto client = std::make_unique<Client>();
    client->fd = fd;
    client->session = std::make_unique<ClientSession>(m_nextClient++, m_protocol);
    client->session->setOnOutput([this, fd] {
        auto found = m_clients.find(fd);
        if (found != m_clients.end()) updateEvents(*found->second);
    });
    logDetail(clientName(*client->session) + " connected");
    m_loop.watch(fd, POLLIN, [this, fd](short revents) { onClientReady(fd, revents); });
    m_clients[fd] = std::move(client);
}

void GameServer::onClientReady(int fd, short revents) {
    auto found = m_clients.find(fd);
    if (found == m_clients.end()) return;
    Client& client = *found->second;
    if ((revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) && !readFrom(client)) return;
    if ((revents & POLLOUT) && !writeTo(client)) return;
    updateEvents(client);
}

// False when the client was dropped.
bool GameServer::readFrom(Client& client) {
    char buffer[65536];
    ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    if (got <= 0) {
        logDetail(clientName(*client.session) + " disconnected");
        drop(client);
        return false;
    }
    if (!client.session->receive(buffer, static_cast<size_t>(got))) {
        logLine(clientName(*client.session) + ": " + client.session->error() + ", dropped");
        drop(client);
        return false;
    }
    return true;
}

// Writes as much as the socket takes. False when the client was dropped.
bool GameServer::writeTo(Client& client) {
    ClientSession& session = *client.session;
    OutputQueue& output = session.output();
    while (!client.pausedForGap && !output.empty()) {
        std::string_view next = output.front();
        ssize_t sent = send(client.fd, next.data(), next.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (sent < 0) {
            logDetail(clientName(session) + " gone while writing: " + strerror(errno));
            drop(client);
            return false;
        }
        int gapMs = output.consume(static_cast<size_t>(sent));
        if (gapMs > 0) {
            client.pausedForGap = true;
            int fd = client.fd;
            client.gapTimer = m_loop.after(gapMs, [this, fd] { resumeAfterGap(fd); });
        }
    }
    if (output.empty() && session.closing()) {
        logDetail(clientName(session) + " closed after its goodbye");
        drop(client);
        return false;
    }
    // Messages held back while the output was full can go on now.
    if (!session.handleBuffered()) {
        logLine(clientName(session) + ": " + session.error() + ", dropped");
        drop(client);
        return false;
    }
    return true;
}

void GameServer::resumeAfterGap(int fd) {
    auto found = m_clients.find(fd);
    if (found == m_clients.end()) return;
    Client& client = *found->second;
    client.pausedForGap = false;
    client.gapTimer = 0;
    if (writeTo(client)) updateEvents(client);
}

void GameServer::updateEvents(Client& client) {
    short events = 0;
    if (client.session->wantsInput()) events |= POLLIN;
    if (!client.pausedForGap && !client.session->output().empty()) events |= POLLOUT;
    m_loop.setEvents(client.fd, events);
}

void GameServer::drop(Client& client) {
    int fd = client.fd;
    if (client.gapTimer != 0) m_loop.cancel(client.gapTimer);
    m_loop.unwatch(fd);
    ::close(fd);
    m_clients.erase(fd);
}

} // namespace devserver
