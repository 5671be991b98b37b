/*
 * Turns a raw query string into an answer by way of a table of routes built once in the
 * constructor. handle() parses the query, lets routeOf() pick the row, wraps the query in an
 * AccountRequest and calls the row's handler, then logs the outcome. A query that cannot be parsed
 * or routed goes to refuse() instead, which does its own logging, so either path leaves one line.
 * The account and platform logins share one Accounts, and through it one store.
 */
#include "devserver/AccountService.h"

#include <ctime>

#include "devserver/Log.h"

namespace devserver {

AccountService::AccountService(AccountStore& store, std::string signingKey,
                               int tokenLifetimeSeconds, int timeWindowSeconds)
    : m_accounts(store, tokenLifetimeSeconds), m_logins(m_accounts), m_platforms(m_accounts),
      m_signingKey(std::move(signingKey)), m_timeWindowSeconds(timeWindowSeconds) {
    // Binds a member function to this service's m_logins, so that forms of different classes fit
    // one table. The function kept in the route holds this, so the service must stay at the
    // address where it was built.
    auto logins = [this](AccountReply (AccountLogins::*form)(const AccountRequest&)) {
        return [this, form](const AccountRequest& request) { return (m_logins.*form)(request); };
    };
    auto platforms = [this](AccountReply (PlatformLogins::*form)(const AccountRequest&)) {
        return [this, form](const AccountRequest& request) { return (m_platforms.*form)(request); };
    };
    // An empty marker makes a row the plain form of its action, and an empty userParameter means
    // the request has no name to log. The order of the rows does not matter, as routeOf() goes
    // through them all.
    m_routes = {
        {"reg", "", "reg", "user", logins(&AccountLogins::reg)},
        {"login", "sessionid", "login jy", "user", platforms(&PlatformLogins::loginJy)},
        {"login", "usertoken", "login yd", "user", platforms(&PlatformLogins::loginYd)},
        {"login", "token", "login tbt", "user", platforms(&PlatformLogins::loginTbt)},
        {"login", "", "login", "user", logins(&AccountLogins::login)},
        {"guest", "", "guest", "user", logins(&AccountLogins::guest)},
        {"quickreg", "", "quickreg", "", logins(&AccountLogins::quickreg)},
        {"loginserver", "", "loginserver", "user", logins(&AccountLogins::loginserver)},
        {"platform_login", "", "platform_login", "uid", platforms(&PlatformLogins::platformLogin)},
        {"platform_login_ex", "", "platform_login_ex", "uid",
         platforms(&PlatformLogins::platformLoginEx)},
        {"get_token", "", "get_token", "", platforms(&PlatformLogins::getToken)},
        {"get_user", "", "get_user", "", platforms(&PlatformLogins::getUser)},
        {"refresh_token", "", "refresh_token", "", platforms(&PlatformLogins::refreshToken)},
        {"api_token", "", "api_token", "user", platforms(&PlatformLogins::apiToken)},
        {"api_login", "", "api_login", "", platforms(&PlatformLogins::apiLogin)},
    };
}

AccountReply AccountService::handle(std::string_view raw) {
    QueryString query;
    std::string problem;
    if (!QueryString::parse(raw, query, problem))
        return refuse("a malformed query (" + problem + ")");
    const Route* route = routeOf(query, problem);
    if (!route) return refuse(problem);
    // The clock is read once here, so every check and expiry that uses request.now() sees the same
    // second. The request refers to the local query and must not be kept beyond this call.
    AccountRequest request(query, m_signingKey, m_timeWindowSeconds,
                           static_cast<int64_t>(std::time(nullptr)));
    AccountReply reply = route->handle(request);
    logRequest(*route, request, reply);
    return reply;
}

const AccountService::Route* AccountService::routeOf(const QueryString& query,
                                                     std::string& problem) const {
    const std::string* action = query.find("a");
    if (!action) {
        problem = "no action";
        return nullptr;
    }
    const Route* plain = nullptr;
    const Route* marked = nullptr;
    // A marked form wins over the plain one wherever it stands in the table: "a=login&token=x"
    // meets both the token row and the plain login row and takes the first. With sessionid added,
    // two marked rows fit and the query is refused rather than guessed at.
    for (const Route& route : m_routes) {
        if (*action != route.action) continue;
        if (!*route.marker) {
            plain = &route;
        } else if (query.has(route.marker)) {
            if (marked) {
                problem = "a login with the parameters of two forms";
                return nullptr;
            }
            marked = &route;
        }
    }
    if (!marked && !plain) problem = "an unknown action";
    return marked ? marked : plain;
}

// The request's form is not known, so the answer carries the code under
// both keys: the API's reader and the account readers alike see a failure.
AccountReply AccountService::refuse(const std::string& problem) {
    logLine("account request: " + problem + " -> " + std::to_string(kMalformed));
    AccountReply reply = AccountReply::answer(kMalformed);
    reply.body["error"] = kMalformed;
    return reply;
}

void AccountService::logRequest(const Route& route, const AccountRequest& request,
                                const AccountReply& reply) {
    std::string user = reply.user;
    // The name in the answer comes first; the request's own parameter only fills in when the
    // answer has none.
    if (user.empty() && *route.userParameter) user = request.value(route.userParameter);
    std::string line = std::string("account request: ") + route.label;
    // A name that fails the check is left out of the line. This covers the empty name and control
    // characters, so a newline in a parameter cannot split the log entry.
    if (Accounts::nameAllowed(user)) line += " user \"" + user + "\"";
    logLine(line + " -> " + std::to_string(reply.code()));
}

} // namespace devserver
