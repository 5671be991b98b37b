#pragma once

// The account server: the signing key from the game's settings file, the
// accounts in SQLite under the data directory, and the account requests
// served over HTTP on 127.0.0.1 in the program's event loop.

#include <cstdint>
#include <memory>
#include <string>

#include "devserver/AccountOptions.h"
#include "devserver/AccountService.h"
#include "devserver/AccountStore.h"
#include "devserver/EventLoop.h"
#include "devserver/HttpServer.h"

namespace devserver {

class AccountServer {
public:
    explicit AccountServer(EventLoop& loop) : m_loop(loop) {}

    // Reads the key, opens the store and listens. False with a one-line
    // reason in error (which never holds the key).
    bool start(const AccountOptions& options, std::string& error);
    uint16_t port() const { return m_http ? m_http->port() : 0; }
    // The address requests go to: "http://127.0.0.1:<port>/".
    std::string url() const;
    void close();
    // The HTTP server the accounts are served on (null before start).
    HttpServer* http() { return m_http.get(); }

private:
    HttpServer::Response answer(const std::string& query);

    EventLoop& m_loop;
    AccountStore m_store;
    std::unique_ptr<AccountService> m_service;
    std::unique_ptr<HttpServer> m_http;
};

} // namespace devserver
