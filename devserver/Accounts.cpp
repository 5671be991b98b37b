/*
 * Carries out the account rules on top of AccountStore and turns its results into the codes the
 * answers carry. Password forms go through passwordAction() to registering, logging in or the
 * guest mix of both, while channel accounts are looked up or added without a password. Hashcodes
 * and tokens follow one pattern: draw random hex, store its digest, and give the text out only
 * once the store has it. No account is cached here, so each operation reads the store afresh.
 */
#include "devserver/Accounts.h"

#include "devserver/AccountReply.h"
#include "devserver/Crypto.h"

namespace devserver {

namespace {

constexpr size_t kSecretBytes = 16;
constexpr const char* kQuickNamePrefix = "player";
// Names are drawn from a million; a few draws find a free one until the
// store holds hundreds of thousands of them.
constexpr int kQuickNameDraws = 16;

// Only kFailed becomes an error. kMissing and kTaken come out as kSuccess, so a caller to whom
// they mean something else must test for them first.
int codeOf(AccountStore::Result result) {
    return result == AccountStore::Result::kFailed ? kServerFailure : kSuccess;
}

// The length of the UTF-8 sequence that starts text[i] and encodes an
// allowed character (no overlong form, surrogate or control); 0 if none.
size_t allowedCharacter(std::string_view text, size_t i) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
    // Leads 0x80 to 0xc1 get length 0: they are continuation bytes or could only start an overlong
    // form. The size test below comes before the loop, which would otherwise read past the end of
    // a cut-off sequence.
    size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || text.size() - i < length) return 0;
    // The shift leaves just the lead's payload bits, 0x1f for two bytes. For C3 A9 that is 3, and
    // the loop makes 3 << 6 | 0x29 = 0xE9.
    uint32_t code = lead & (0x7f >> length);
    for (size_t k = 1; k < length; ++k) {
        unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80) return 0;
        code = code << 6 | (next & 0x3f);
    }
    // Indexed by length, the least code that needs that many bytes. E0 82 80 decodes to 0x80,
    // below 0x800, and is refused as overlong.
    static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
    // Codes 0x80 to 0x9f are the second block of control characters, which the one-byte test above
    // cannot see.
    return code <= 0x9f ? 0 : length;
}

} // namespace

Accounts::Accounts(AccountStore& store, int tokenLifetimeSeconds)
    : m_store(store), m_tokenLifetimeSeconds(tokenLifetimeSeconds) {}

bool Accounts::actionOf(std::string_view word, Action& action) {
    if (word == "reg")
        action = Action::kRegister;
    else if (word == "login")
        action = Action::kLogin;
    else if (word == "guest")
        action = Action::kGuest;
    else
        return false;
    return true;
}

bool Accounts::nameAllowed(std::string_view name) {
    // The limit counts bytes, not characters: 64 bytes hold 16 characters of four bytes each.
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (size_t i = 0; i < name.size();) {
        size_t length = allowedCharacter(name, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

int Accounts::registerUser(std::string_view platform, const std::string& name,
                           std::string_view password, bool guest, Account& out) {
    if (!nameAllowed(name)) return kNameNotAllowed;
    if (password.empty()) return kMalformed;
    Account account;
    account.platform = platform;
    account.name = name;
    account.guest = guest;
    // The password hash is slow by design, so the cheap refusals come before it.
    if (!StoredPassword::make(password, account.password)) return kServerFailure;
    AccountStore::Result result = m_store.add(account);
    if (result == AccountStore::Result::kTaken) return kUserExists;
    // out is written only on success; on any error the caller's account stays as it was.
    if (result == AccountStore::Result::kDone) out = std::move(account);
    return codeOf(result);
}

int Accounts::find(std::string_view platform, std::string_view name, Account& out) {
    AccountStore::Result result = m_store.find(platform, name, out);
    if (result == AccountStore::Result::kMissing) return kUnknownUser;
    return codeOf(result);
}

int Accounts::logIn(std::string_view platform, const std::string& name, std::string_view password,
                    Account& out) {
    Account account;
    int code = find(platform, name, account);
    if (code != kSuccess) return code;
    if (!account.password.matches(password)) return kWrongPassword;
    out = std::move(account);
    return kSuccess;
}

int Accounts::logInGuest(std::string_view platform, const std::string& name,
                         std::string_view password, Account& out) {
    int code = logIn(platform, name, password, out);
    // Only an unknown name leads to registration. A known name with the wrong password returns
    // kWrongPassword here and is never registered again.
    if (code != kUnknownUser) return code;
    code = registerUser(platform, name, password, true, out);
    // Another request may have made the same guest in between.
    return code == kUserExists ? logIn(platform, name, password, out) : code;
}

int Accounts::passwordAction(Action action, std::string_view platform, const std::string& name,
                             std::string_view password, Account& out) {
    switch (action) {
    case Action::kRegister:
        return registerUser(platform, name, password, false, out);
    case Action::kGuest:
        return logInGuest(platform, name, password, out);
    case Action::kLogin:
        break;
    }
    return logIn(platform, name, password, out);
}

int Accounts::channelAccount(std::string_view platform, const std::string& name, Account& out) {
    if (!nameAllowed(name)) return kNameNotAllowed;
    AccountStore::Result found = m_store.find(platform, name, out);
    // Both an account that was found and a store failure end here; only a missing name goes on to
    // be added.
    if (found != AccountStore::Result::kMissing) return codeOf(found);
    Account account;
    account.platform = platform;
    account.name = name;
    AccountStore::Result added = m_store.add(account);
    if (added == AccountStore::Result::kDone) out = std::move(account);
    return codeOf(added);
}

int Accounts::freeName(std::string& name) {
    for (int draw = 0; draw < kQuickNameDraws; ++draw) {
        std::string bytes;
        if (!randomBytes(4, bytes)) return kServerFailure;
        uint32_t number = 0;
        for (unsigned char byte : bytes)
            number = number << 8 | byte;
        // The result has six digits, 100000 to 999999. Bytes 00 0F 42 40 make 1000000, the
        // remainder is 100000, and the name is "player200000".
        std::string candidate = kQuickNamePrefix + std::to_string(100000 + number % 900000);
        Account taken;
        AccountStore::Result result = m_store.find(kAccountPlatform, candidate, taken);
        if (result == AccountStore::Result::kFailed) return kServerFailure;
        // The name is free at this moment but not reserved. If another registration takes it
        // first, registerUser() answers kUserExists.
        if (result == AccountStore::Result::kMissing) {
            name = candidate;
            return kSuccess;
        }
    }
    return kServerFailure;
}

int Accounts::issueHashcode(Account& account, std::string& hashcode) {
    std::string issued;
    if (!randomHex(kSecretBytes, issued)) return kServerFailure;
    std::string digest = sha256(issued);
    // A missing account is a failure here too. The old hashcode stays good until this write
    // succeeds, and the new one is not given out before it.
    if (m_store.setHashcode(account.id, digest) != AccountStore::Result::kDone)
        return kServerFailure;
    // Keeps the caller's copy in step with the store, so hashcodeMatches() on it accepts the new
    // hashcode.
    account.hashcodeDigest = digest;
    hashcode = std::move(issued);
    return kSuccess;
}

bool Accounts::hashcodeMatches(const Account& account, std::string_view hash) {
    // Before the first hashcode is issued the digest is empty, and nothing matches.
    return !account.hashcodeDigest.empty() && sameSecret(sha256(hash), account.hashcodeDigest);
}

int Accounts::issueToken(const Account& account, int64_t now, std::string& token) {
    std::string issued;
    if (!randomHex(kSecretBytes, issued)) return kServerFailure;
    AccountStore::Result result =
        m_store.addToken(sha256(issued), account.id, now + m_tokenLifetimeSeconds);
    if (result == AccountStore::Result::kDone) token = std::move(issued);
    return codeOf(result);
}

int Accounts::tokenOwner(std::string_view token, std::string_view platform, int64_t now,
                         bool expiredToo, Account& owner) {
    Account account;
    int64_t expires = 0;
    AccountStore::Result result = m_store.findToken(sha256(token), account, expires);
    if (result == AccountStore::Result::kFailed) return kServerFailure;
    // An unknown token, another platform's token and an expired one all get the same code, so the
    // answer does not tell them apart. expiredToo lifts only the time test, never the platform
    // test.
    if (result == AccountStore::Result::kMissing || account.platform != platform ||
        (!expiredToo && expires <= now))
        return kPlatformRelogin;
    owner = std::move(account);
    return kSuccess;
}

// Dropping a token that is not stored also answers kSuccess, so it can be repeated.
int Accounts::dropToken(std::string_view token) { return codeOf(m_store.dropToken(sha256(token))); }

} // namespace devserver
