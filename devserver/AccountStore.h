#pragma once

// The accounts, kept in SQLite in one file under the data directory so they
// outlive the server: an account is its platform ("account" for names with
// passwords, "api" for the publisher's API, a channel's name otherwise) and
// its name there, which the answers call "uid". Nothing secret is kept as
// it came: passwords as salted slow hashes (StoredPassword), hashcodes and
// tokens as their SHA-256, so the file gives no one a way in. Every
// statement is prepared once with parameters; a failure is one log line
// with SQLite's reason (which never holds a value).

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/SqlStatement.h"
#include "devserver/StoredPassword.h"

namespace devserver {

struct Account {
    int64_t id = 0;
    std::string platform;
    std::string name;
    bool guest = false;
    // Empty for a channel's accounts, which have no password here.
    StoredPassword password;
    // The SHA-256 of the last hashcode issued; empty before the first.
    std::string hashcodeDigest;
};

class AccountStore {
public:
    enum class Result { kDone, kMissing, kTaken, kFailed };

    static constexpr const char* kFileName = "accounts.sqlite3";

    AccountStore() = default;
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    // Opens (or makes) kFileName in directory, making the directory too if
    // it is missing. False with a one-line reason in error.
    bool open(const std::string& directory, std::string& error);

    Result find(std::string_view platform, std::string_view name, Account& out);
    // Adds account and sets its id; kTaken when its platform has the name.
    Result add(Account& account);
    Result setHashcode(int64_t account, std::string_view digest);

    // Tokens, by the SHA-256 of their text; expires is seconds since the epoch.
    Result addToken(std::string_view digest, int64_t account, int64_t expires);
    Result findToken(std::string_view digest, Account& owner, int64_t& expires);
    Result dropToken(std::string_view digest);

private:
    bool prepareStatements();
    Result failed();

    sqlite3* m_database = nullptr;
    SqlStatement m_find;
    SqlStatement m_add;
    SqlStatement m_setHashcode;
    SqlStatement m_addToken;
    SqlStatement m_findToken;
    SqlStatement m_dropToken;
};

} // namespace devserver
