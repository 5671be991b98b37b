#pragma once

// The account server's options. It runs only when a settings file is
// given, since it signs with the key that file holds.

#include <cstdint>
#include <string>

namespace devserver {

struct AccountOptions {
    // The game's "gamesettings.json"; empty: no account server.
    std::string settingsFile;
    // 0 lets the system pick.
    uint16_t port = 0;
    std::string portFile;
    // Where the accounts are kept; empty: $XDG_DATA_HOME/mobrel/devserver
    // or ~/.local/share/mobrel/devserver.
    std::string dataDirectory;
    // How long a 360 or API access token lives.
    int tokenLifetimeSeconds = 3600;
    // How far a signed time may be from the server's clock; 0 takes any.
    int timeWindowSeconds = 300;

    bool enabled() const { return !settingsFile.empty(); }
};

} // namespace devserver
