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

void logDropped(const ClientSession& session, const std::string& reason) {
    logLine(clientName(session) + ": " + reason + ", dropped");
}

// Milliseconds written as seconds, the unit of the flags: "10", "0.25".
std::string seconds(int ms) {
    std::string whole = std::to_string(ms / 1000);
    if (ms % 1000 == 0) return whole;
    std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return whole + "." + fraction;
}

} // namespace

struct GameServer::Client {
    int fd;
    std::unique_ptr<ClientSession> session;
    bool pausedForGap = false;
    EventLoop::TimerId gapTimer = 0;
    // Runs while a frame has begun and not completed; the frame is named by
    // the decoder's count of frames taken before it.
    EventLoop::TimerId frameTimer = 0;
    uint64_t timedFrame = 0;
    // When bytes last moved either way, which the idle check looks at.
    Clock::time_point lastActive;
    EventLoop::TimerId idleTimer = 0;
};

GameServer::GameServer(EventLoop& loop, ClientLimits limits) : m_loop(loop), m_limits(limits) {}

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
    client->session =
        std::make_unique<ClientSession>(m_nextClient++, m_protocol, m_limits.maxOutput);
    client->session->setOnOutput([this, fd] { onOutputQueued(fd); });
    client->lastActive = Clock::now();
    if (m_limits.idleTimeoutMs > 0)
        armIdleCheck(*client, std::chrono::milliseconds(m_limits.idleTimeoutMs));
    logDetail(clientName(*client->session) + " connected");
    m_loop.watch(fd, POLLIN, [this, fd](short revents) { onClientReady(fd, revents); });
    m_clients[fd] = std::move(client);
}

// Timers name their client by fd and number, because the next client
// accepted may get the fd of one dropped meanwhile.
GameServer::Client* GameServer::find(int fd, int number) {
    auto found = m_clients.find(fd);
    if (found == m_clients.end() || found->second->session->number() != number) return nullptr;
    return found->second.get();
}

void GameServer::onClientReady(int fd, short revents) {
    auto found = m_clients.find(fd);
    if (found == m_clients.end()) return;
    Client& client = *found->second;
    if ((revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) && !readFrom(client)) return;
    if ((revents & POLLOUT) && !writeTo(client)) return;
    updateEvents(client);
}

void GameServer::onOutputQueued(int fd) {
    auto found = m_clients.find(fd);
    if (found == m_clients.end()) return;
    Client& client = *found->second;
    if (!client.session->overflowed()) {
        updateEvents(client);
        return;
    }
    logDropped(*client.session, client.session->error());
    // Output is queued while the protocol walks its players or handles a
    // message, so the client cannot go at once; the session takes nothing
    // more meanwhile.
    int number = client.session->number();
    m_loop.after(0, [this, fd, number] {
        if (Client* overflowed = find(fd, number)) drop(*overflowed);
    });
}

// False when the client was dropped.
bool GameServer::readFrom(Client& client) {
    char buffer[65536];
    ssize_t got = recv(client.fd, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    ClientSession& session = *client.session;
    if (got < 0 || (got == 0 && session.output().empty())) {
        logDetail(clientName(session) + " disconnected");
        drop(client);
        return false;
    }
    if (got == 0) {
        // A half-closed client still reads: it gets its answers first.
        session.endInput();
        return true;
    }
    client.lastActive = Clock::now();
    if (!session.receive(buffer, static_cast<size_t>(got))) {
        logDropped(session, session.error());
        drop(client);
        return false;
    }
    watchFrame(client);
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
        client.lastActive = Clock::now();
        int gapMs = output.consume(static_cast<size_t>(sent));
        if (gapMs > 0) {
            client.pausedForGap = true;
            int fd = client.fd;
            client.gapTimer = m_loop.after(gapMs, [this, fd] { resumeAfterGap(fd); });
        }
    }
    return handleHeldBack(client);
}

// Once the output is written (or waits out a gap): messages held back while
// it was full go on, and a client that said goodbye or ended its stream
// with nothing left to answer is closed. False when the client was dropped.
bool GameServer::handleHeldBack(Client& client) {
    ClientSession& session = *client.session;
    if (!session.handleBuffered()) {
        logDropped(session, session.error());
        drop(client);
        return false;
    }
    watchFrame(client);
    if (!session.output().empty()) return true;
    if (session.closing()) {
        logDetail(clientName(session) + " closed after its goodbye");
        drop(client);
        return false;
    }
    if (session.inputEnded()) {
        logDetail(clientName(session) + " disconnected");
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

// A frame that has begun must be complete within the frame timeout. The
// timer is per frame: the next frame gets the whole time again.
void GameServer::watchFrame(Client& client) {
    if (m_limits.frameTimeoutMs == 0) return;
    const FrameDecoder& input = client.session->input();
    bool sameFrame = input.inFrame() && input.framesTaken() == client.timedFrame;
    if (client.frameTimer != 0 && sameFrame) return;
    m_loop.cancel(client.frameTimer);
    client.frameTimer = 0;
    if (!input.inFrame()) return;
    client.timedFrame = input.framesTaken();
    int fd = client.fd;
    int number = client.session->number();
    client.frameTimer =
        m_loop.after(m_limits.frameTimeoutMs, [this, fd, number] { frameTimedOut(fd, number); });
}

void GameServer::frameTimedOut(int fd, int number) {
    Client* client = find(fd, number);
    if (!client) return;
    client->frameTimer = 0;
    logDropped(*client->session, "frame not complete after " + seconds(m_limits.frameTimeoutMs) +
                                     " s (" + std::to_string(client->session->input().buffered()) +
                                     " bytes of it received)");
    drop(*client);
}

void GameServer::armIdleCheck(Client& client, Clock::duration wait) {
    int fd = client.fd;
    int number = client.session->number();
    auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wait).count();
    client.idleTimer =
        m_loop.after(static_cast<int>(waitMs), [this, fd, number] { checkIdle(fd, number); });
}

// Reads and writes only note the time; the check puts itself off until the
// client has been quiet for the whole idle timeout.
void GameServer::checkIdle(int fd, int number) {
    Client* client = find(fd, number);
    if (!client) return;
    client->idleTimer = 0;
    Clock::duration limit = std::chrono::milliseconds(m_limits.idleTimeoutMs);
    Clock::duration quiet = Clock::now() - client->lastActive;
    if (quiet < limit) {
        armIdleCheck(*client, limit - quiet);
        return;
    }
    logDropped(*client->session, "idle for " + seconds(m_limits.idleTimeoutMs) + " s");
    drop(*client);
}

void GameServer::drop(Client& client) {
    int fd = client.fd;
    for (EventLoop::TimerId timer : {client.gapTimer, client.frameTimer, client.idleTimer})
        m_loop.cancel(timer);
    m_loop.unwatch(fd);
    ::close(fd);
    m_clients.erase(fd);
}

} // namespace devserver
