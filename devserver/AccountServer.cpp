/*
 * Puts the parts of the account server together and joins HTTP to the account service. start()
 * works up from the signing key and the store to the listener; from then on each query string
 * passes through answer() to the service and goes back as JSON.
 */
#include "devserver/AccountServer.h"

#include <cstdlib>

#include "devserver/SettingsFile.h"

namespace devserver {

namespace {

bool dataDirectory(const AccountOptions& options, std::string& directory, std::string& error) {
    if (!options.dataDirectory.empty()) {
        directory = options.dataDirectory;
        return true;
    }
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable set to nothing counts as unset, so an empty XDG_DATA_HOME falls through to HOME.
    if (data && *data) {
        directory = std::string(data) + "/mobrel/devserver";
    } else if (home && *home) {
        directory = std::string(home) + "/.local/share/mobrel/devserver";
    } else {
        error = "no place for the accounts: set HOME or give --data DIR";
        return false;
    }
    return true;
}

} // namespace

bool AccountServer::start(const AccountOptions& options, std::string& error) {
    std::string signingKey;
    std::string directory;
    // The first failure ends the chain, so error keeps that step's reason and no port is opened
    // without a store.
    if (!readSigningKey(options.settingsFile, signingKey, error) ||
        !dataDirectory(options, directory, error) || !m_store.open(directory, error))
        return false;
    // Made before the HTTP server, whose callback reaches m_service without a null test.
    m_service = std::make_unique<AccountService>(
        m_store, std::move(signingKey), options.tokenLifetimeSeconds, options.timeWindowSeconds);
    m_http = std::make_unique<HttpServer>(
        m_loop, [this](const std::string& query) { return answer(query); });
    return m_http->listen(options.port, error);
}

std::string AccountServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/";
}

void AccountServer::close() {
    if (m_http) m_http->close();
}

HttpServer::Response AccountServer::answer(const std::string& query) {
    AccountReply reply = m_service->handle(query);
    return HttpServer::Response{reply.httpStatus, "application/json; charset=utf-8", reply.json()};
}

} // namespace devserver
