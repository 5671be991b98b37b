#pragma once

// The game's settings file, "gamesettings.json", the same file the client
// reads: a JSON object whose "signing_key" (32 ASCII letters or digits) is
// the key the client appends to every signing input. The account server
// reads that key only; the file's other members are the client's. The key
// is never printed, logged or quoted in an error.

#include <string>

namespace devserver {

// Reads the signing key from the settings file at path. False with a
// one-line reason in error (naming the file and the member, never a value).
bool readSigningKey(const std::string& path, std::string& key, std::string& error);

} // namespace devserver
