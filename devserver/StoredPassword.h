#pragma once

// How an account's password is kept: never as the client sent it (normally
// an MD5 hex of the password, which is as good as the password to anyone
// who reads it), but as PBKDF2-HMAC-SHA256 of it with a random salt of its
// own. The iteration count is stored with each account, so raising it later
// keeps the older accounts working. 100,000 iterations take some 60 ms
// here: slow for a guesser, short enough for a server that answers in the
// same loop as the game server.

#include <string>
#include <string_view>

namespace devserver {

struct StoredPassword {
    static constexpr int kIterations = 100000;
    static constexpr size_t kSaltBytes = 16;
    static constexpr size_t kHashBytes = 32;

    std::string salt;
    std::string hash;
    int iterations = 0;

    // A fresh salt and the hash of password. False when the random generator
    // or the hash fails.
    static bool make(std::string_view password, StoredPassword& out);
    // Whether password is the one stored (compared in constant time).
    bool matches(std::string_view password) const;
};

} // namespace devserver
