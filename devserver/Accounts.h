#pragma once

// What the account forms do to accounts, over the store: registering and
// checking passwords, guests, a channel's accounts (which this server takes
// on the channel's word), hashcodes and platform tokens. Each operation
// answers kSuccess or an AccountCode; a store failure is kServerFailure.
//
// Hashcodes and tokens are 16 random bytes as 32 hex digits; the store
// keeps only their SHA-256. A hashcode stands until the account's next
// login issues another; a token lives tokenLifetimeSeconds.

#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/AccountStore.h"

namespace devserver {

class Accounts {
public:
    // The platforms whose accounts have passwords; no channel may use them.
    static constexpr const char* kAccountPlatform = "account";
    static constexpr const char* kApiPlatform = "api";
    static constexpr size_t kMaxNameBytes = 64;

    // What the client's action words ask for: "reg", "login", "guest".
    enum class Action { kRegister, kLogin, kGuest };

    Accounts(AccountStore& store, int tokenLifetimeSeconds);

    // The action a word names; false for any other word.
    static bool actionOf(std::string_view word, Action& action);

    // Whether name may name an account: 1 to kMaxNameBytes bytes of UTF-8
    // without control characters.
    static bool nameAllowed(std::string_view name);

    // kUnknownUser when platform has no account of that name.
    int find(std::string_view platform, std::string_view name, Account& out);
    // kUserExists, kNameNotAllowed, kMalformed for an empty password.
    int registerUser(std::string_view platform, const std::string& name, std::string_view password,
                     bool guest, Account& out);
    // kUnknownUser, kWrongPassword.
    int logIn(std::string_view platform, const std::string& name, std::string_view password,
              Account& out);
    // Logs the guest in, registering it first when the name is new.
    int logInGuest(std::string_view platform, const std::string& name, std::string_view password,
                   Account& out);
    // registerUser, logIn or logInGuest, as action says.
    int passwordAction(Action action, std::string_view platform, const std::string& name,
                       std::string_view password, Account& out);
    // The channel's account named name, added when new; kNameNotAllowed.
    int channelAccount(std::string_view platform, const std::string& name, Account& out);
    // A name for quick registration that no account of kAccountPlatform has.
    int freeName(std::string& name);

    // Issues account a new hashcode, in place of the one before.
    int issueHashcode(Account& account, std::string& hashcode);
    // Whether hash is the hashcode last issued to account.
    static bool hashcodeMatches(const Account& account, std::string_view hash);

    int tokenLifetime() const { return m_tokenLifetimeSeconds; }
    int issueToken(const Account& account, int64_t now, std::string& token);
    // The account of token when it belongs to platform and, unless
    // expiredToo, has not expired at now; kPlatformRelogin otherwise.
    int tokenOwner(std::string_view token, std::string_view platform, int64_t now, bool expiredToo,
                   Account& owner);
    int dropToken(std::string_view token);

private:
    AccountStore& m_store;
    int m_tokenLifetimeSeconds;
};

} // namespace devserver
