#pragma once

// The game server: a TCP listener on 127.0.0.1 and its clients, driven by
// the shared event loop. It moves bytes between each socket and the
// client's session; what the messages mean is the protocol's business.
// Every socket is non-blocking and sends without delay (TCP_NODELAY), so
// timed pieces leave as segments of their own.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "devserver/EventLoop.h"
#include "devserver/GameProtocol.h"

namespace devserver {

class ClientSession;

class GameServer {
public:
    explicit GameServer(EventLoop& loop);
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
    struct Client;

    void acceptClients();
    void pauseAccepting();
    void addClient(int fd);
    void onClientReady(int fd, short revents);
    bool readFrom(Client& client);
    bool writeTo(Client& client);
    void resumeAfterGap(int fd);
    void updateEvents(Client& client);
    void drop(Client& client);

    EventLoop& m_loop;
    GameProtocol m_protocol;
    int m_listener = -1;
    uint16_t m_port = 0;
    int m_nextClient = 1;
    std::map<int, std::unique_ptr<Client>> m_clients;
};

} // namespace devserver
