/*
 * Answers login and token requests by carrying one result code through a chain of steps. The form
 * check sets the code, later steps run only while it is kSuccess, and the first failure decides
 * the reply. Channel logins find the account by platform and user, token logins by the token's
 * owner, and both end in AccountLogins::answerLogin(). Tokens tie the calls together: one from
 * getToken() serves getUser(), refreshToken() and the generic logins, and one from apiToken()
 * serves apiLogin().
 */
#include "devserver/PlatformLogins.h"

#include "devserver/AccountLogins.h"
#include "devserver/Crypto.h"

namespace devserver {

namespace {

constexpr const char* k360Platform = "360";

const RequestForm kJyForm{{"hashcode", "user", "sessionid"}, {"user", "sessionid"}};
const RequestForm kYdForm{{"hashcode", "appid", "user", "usertoken"},
                          {"appid", "user", "usertoken"}};
const RequestForm kTbtForm{{"hashcode", "user", "token", "time"}, {"user", "time"}, true};
const RequestForm kPlatformForm{{"platform", "uid", "token"}, {"platform", "uid", "token"}};
const RequestForm kPlatformExForm{{"platform", "uid", "token"}, {}};
const RequestForm kCodeForm{{"appkey", "code"}, {}};
const RequestForm kAppTokenForm{{"appkey", "token"}, {}};
const RequestForm kApiTokenForm{{"action", "user", "pwd"}, {}};
const RequestForm kApiLoginForm{{"token"}, {"token"}};

// The 360 player an authorization code stands for: the same code always
// gives the same player, and the id tells nothing of the code.
std::string playerOf360Code(const std::string& code) {
    // Twelve hex digits keep 48 bits of the hash, so a name has 4 + 12 = 16 characters. Changing
    // the prefix or the cut would give a returning code a different player.
    return "360_" + hexOf(sha256(code)).substr(0, 12);
}

// genericLogin() reads no password, so it turns these platforms away instead of looking up their
// accounts by uid.
bool isPasswordPlatform(const std::string& platform) {
    return platform == Accounts::kAccountPlatform || platform == Accounts::kApiPlatform;
}

} // namespace

AccountReply PlatformLogins::loginJy(const AccountRequest& request) {
    return channelLogin(request, kJyForm, "jy", "sessionid");
}

AccountReply PlatformLogins::loginYd(const AccountRequest& request) {
    return channelLogin(request, kYdForm, "yd", "usertoken");
}

AccountReply PlatformLogins::loginTbt(const AccountRequest& request) {
    return channelLogin(request, kTbtForm, "tbt", "token");
}

AccountReply PlatformLogins::channelLogin(const AccountRequest& request, const RequestForm& form,
                                          const char* platform, const char* tokenName) {
    int code = request.check(form);
    // An empty token fails even when the form check has passed. The account is then found from the
    // platform and user alone.
    if (code == kSuccess && request.value(tokenName).empty()) code = kMalformed;
    Account account;
    if (code == kSuccess)
        code = m_accounts.channelAccount(platform, request.value("user"), account);
    if (code != kSuccess) return AccountReply::answer(code);
    return AccountLogins::answerLogin(m_accounts, account);
}

// Differs from platformLoginEx() only in the form it checks against; the steps after that are
// shared.
AccountReply PlatformLogins::platformLogin(const AccountRequest& request) {
    return genericLogin(request, kPlatformForm);
}

AccountReply PlatformLogins::platformLoginEx(const AccountRequest& request) {
    return genericLogin(request, kPlatformExForm);
}

// A channel named by the request. 360's tokens are this server's own, so
// they must be live and the player's; a password platform is no channel.
AccountReply PlatformLogins::genericLogin(const AccountRequest& request, const RequestForm& form) {
    int code = request.check(form);
    const std::string& platform = request.value("platform");
    const std::string& uid = request.value("uid");
    const std::string& token = request.value("token");
    // Testing code first keeps an earlier failure from the form check from being overwritten with
    // kMalformed.
    if (code == kSuccess &&
        (token.empty() || !Accounts::nameAllowed(platform) || isPasswordPlatform(platform)))
        code = kMalformed;
    Account account;
    if (code == kSuccess && platform == k360Platform) {
        // The account comes from the token, not from uid, which is only compared afterwards. A
        // live token of one player sent with another player's uid therefore ends in
        // kPlatformRelogin. The false argument refuses expired tokens, where refreshToken() passes
        // true.
        code = m_accounts.tokenOwner(token, platform, request.now(), false, account);
        if (code == kSuccess && account.name != uid) code = kPlatformRelogin;
    } else if (code == kSuccess) {
        // On other platforms the uid itself picks the account, and the token has only had to be
        // non-empty.
        code = m_accounts.channelAccount(platform, uid, account);
    }
    if (code != kSuccess) return AccountReply::answer(code);
    return AccountLogins::answerLogin(m_accounts, account);
}

// First step of the 360 sequence: the code becomes a player name, the name an account, and the
// account a token. A client can then learn its id from getUser() and log in through genericLogin()
// with that id as uid and the token.
AccountReply PlatformLogins::getToken(const AccountRequest& request) {
    int code = request.check(kCodeForm);
    const std::string& authorization = request.value("code");
    if (code == kSuccess && authorization.empty()) code = kMalformed;
    Account player;
    if (code == kSuccess)
        code = m_accounts.channelAccount(k360Platform, playerOf360Code(authorization), player);
    if (code != kSuccess) return AccountReply::answer(code);
    return tokenAnswer(player, request.now());
}

AccountReply PlatformLogins::getUser(const AccountRequest& request) {
    int code = request.check(kAppTokenForm);
    Account player;
    if (code == kSuccess)
        code = m_accounts.tokenOwner(request.value("token"), k360Platform, request.now(), false,
                                     player);
    if (code != kSuccess) return AccountReply::answer(code);
    AccountReply reply;
    reply.body["errorcode"] = kSuccess;
    // Both id and name carry the account name, since that is what genericLogin() compares uid
    // with.
    reply.body["id"] = player.name;
    reply.body["name"] = player.name;
    reply.user = player.name;
    return reply;
}

// The token being refreshed is due or past due, so an expired one is
// taken; it is dropped once the new one is made.
AccountReply PlatformLogins::refreshToken(const AccountRequest& request) {
    int code = request.check(kAppTokenForm);
    const std::string& token = request.value("token");
    Account player;
    if (code == kSuccess)
        code = m_accounts.tokenOwner(token, k360Platform, request.now(), true, player);
    if (code != kSuccess) return AccountReply::answer(code);
    AccountReply reply = tokenAnswer(player, request.now());
    // The new token is made before the old one is dropped, so when issuing fails the old one is
    // left in place. When the drop fails, the caller gets kServerFailure instead of the new token.
    if (reply.code() == kSuccess && m_accounts.dropToken(token) != kSuccess)
        return AccountReply::answer(kServerFailure);
    return reply;
}

// Shared by getToken() and refreshToken(), so a first token and a renewed one are answered with
// the same fields.
AccountReply PlatformLogins::tokenAnswer(const Account& account, int64_t now) {
    std::string token;
    int code = m_accounts.issueToken(account, now, token);
    if (code != kSuccess) return AccountReply::answer(code);
    AccountReply reply;
    reply.body["errorcode"] = kSuccess;
    reply.body["access_token"] = token;
    reply.body["expires_in"] = m_accounts.tokenLifetime();
    reply.user = account.name;
    return reply;
}

AccountReply PlatformLogins::apiToken(const AccountRequest& request) {
    int code = request.check(kApiTokenForm);
    // kLogin is only a starting value: unless actionOf() accepts the request's action, code is no
    // longer kSuccess and passwordAction() is not reached.
    Accounts::Action action = Accounts::Action::kLogin;
    if (code == kSuccess && !Accounts::actionOf(request.value("action"), action)) code = kMalformed;
    Account account;
    if (code == kSuccess)
        code = m_accounts.passwordAction(action, Accounts::kApiPlatform, request.value("user"),
                                         request.value("pwd"), account);
    std::string token;
    // The token is issued to the account that passwordAction() filled in, so this step has to come
    // after it.
    if (code == kSuccess) code = m_accounts.issueToken(account, request.now(), token);
    // Failures and success both go through apiAnswer() here, with kApiSuccess as the good code.
    // apiLogin() uses answer() and kSuccess like the channel logins, so the two replies must not
    // be mixed up.
    if (code != kSuccess) return AccountReply::apiAnswer(code);
    AccountReply reply = AccountReply::apiAnswer(kApiSuccess);
    reply.body["access_token"] = token;
    reply.body["uid"] = account.name;
    // Sent as the number 1 or 0, not as a boolean.
    reply.body["guest"] = account.guest ? 1 : 0;
    // Nothing here binds a guest to a named account yet.
    if (action == Accounts::Action::kGuest) reply.body["bind_uname"] = "";
    reply.user = account.name;
    return reply;
}

// The request names no user: the token alone decides the account. It is looked up under
// kApiPlatform, the platform apiToken() passes to passwordAction(), and an expired one is refused.
AccountReply PlatformLogins::apiLogin(const AccountRequest& request) {
    int code = request.check(kApiLoginForm);
    Account account;
    if (code == kSuccess)
        code = m_accounts.tokenOwner(request.value("token"), Accounts::kApiPlatform, request.now(),
                                     false, account);
    if (code != kSuccess) return AccountReply::answer(code);
    return AccountLogins::answerLogin(m_accounts, account);
}

} // namespace devserver
