#pragma once

// The game server: a TCP listener on 127.0.0.1 and its clients, driven by
// the shared event loop. It moves bytes between each socket and the
// client's session; what the messages mean is the protocol's business.
// Every socket is non-blocking and sends without delay (TCP_NODELAY), so
// timed pieces leave as segments of their own.
//
// A client is dropped, with one log line, when it sends something
// malformed, lets more output queue up than it may, stalls in the middle of
// a frame or stays idle (ClientLimits). A client that ends its stream still
// gets the answers to what it sent before the connection closes.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "devserver/ClientLimits.h"
#include "devserver/EventLoop.h"
#include "devserver/GameProtocol.h"

namespace devserver {

class ClientSession;

class GameServer {
public:
    GameServer(EventLoop& loop, ClientLimits limits);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Listens on 127.0.0.1:port, 0 letting the system pick. False with a
    // one-line reason in error.
    bool listen(uint16_t port, std::string& error);
    // The port listened on, once listening.
    uint16_t port() const { return m_port; }
    // Stops listening and closes every client.
    void close();

private:
    using Clock = std::chrono::steady_clock;
    struct Client;

    void acceptClients();
    void pauseAccepting();
    void addClient(int fd);
    Client* find(int fd, int number);
    void onClientReady(int fd, short revents);
    void onOutputQueued(int fd);
    bool readFrom(Client& client);
    bool writeTo(Client& client);
    bool handleHeldBack(Client& client);
    void resumeAfterGap(int fd);
    void updateEvents(Client& client);
    void watchFrame(Client& client);
    void frameTimedOut(int fd, int number);
    void armIdleCheck(Client& client, Clock::duration wait);
    void checkIdle(int fd, int number);
    void drop(Client& client);

    EventLoop& m_loop;
    ClientLimits m_limits;
    GameProtocol m_protocol;
    int m_listener = -1;
    uint16_t m_port = 0;
    int m_nextClient = 1;
    std::map<int, std::unique_ptr<Client>> m_clients;
};

} // namespace devserver
