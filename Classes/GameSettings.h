#pragma once

#include <string>

#include "engine/network/HttpClient.h"

// The settings of a game build that must never be compiled in: the account
// requests' signing key, the default application id and the text cipher's
// key, plus the HTTP client's limits. They are read once at start from
// "gamesettings.json" in the game's data (found through the search paths,
// packed or plain, like the scripts), a JSON object:
//
//   { "signing_key": "<32 ASCII letters or digits>",
//     "default_appid": "<7 decimal digits>",
//     "des_key": "<15 lower-case ASCII letters>",
//     "http": { "connect_timeout_seconds": 10, "timeout_seconds": 30,
//               "max_body_bytes": 4194304, "ca_file": "" } }
//
// "http" and each of its members may be left out (the defaults above). The
// secrets are never logged and no script function reads them; a missing or
// malformed value leaves that secret empty, and what needs it refuses to run.
class GameSettings {
public:
    static constexpr const char* kFileName = "gamesettings.json";

    // The settings as loaded at start (empty secrets before Load()).
    static const GameSettings& Get();
    // Reads kFileName through the engine's search paths and replaces the
    // current settings. Each problem is one log line naming the file and the
    // key (never a value); returns false when any secret is missing or bad.
    static bool Load();
    // Parses the bytes of a settings file; "" or what is wrong (first problem).
    static std::string Parse(const std::string& bytes, GameSettings& settings);
    // Replaces the current settings (tests, tools).
    static void Set(const GameSettings& settings);

    const std::string& SigningKey() const { return m_signingKey; }
    const std::string& DefaultAppId() const { return m_defaultAppId; }
    const std::string& DesKey() const { return m_desKey; }
    const eng::HttpClientSettings& Http() const { return m_http; }

private:
    std::string m_signingKey;
    std::string m_defaultAppId;
    std::string m_desKey;
    eng::HttpClientSettings m_http;
};
