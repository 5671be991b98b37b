#pragma once

// The account server's requests, whatever carries them: the query string
// is parsed, routed by its action ("a") to its form and answered, and one
// log line tells the action, the user name where there is one, and the
// answer's code. The line never holds pwd, key, token, hash, hashcode or
// code values. The four forms of "a=login" are told apart by the one
// parameter each alone has: sessionid (JY), usertoken (YD), token (TBT),
// none of them (the account server's own login).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/AccountLogins.h"
#include "devserver/AccountReply.h"
#include "devserver/Accounts.h"
#include "devserver/PlatformLogins.h"

namespace devserver {

class AccountService {
public:
    // timeWindowSeconds: see AccountRequest; 0 takes any time.
    AccountService(AccountStore& store, std::string signingKey, int tokenLifetimeSeconds,
                   int timeWindowSeconds);

    // The answer to the query string raw (the part after "?").
    AccountReply handle(std::string_view raw);

private:
    struct Route {
        const char* action;
        // The parameter that picks this form among those of its action.
        const char* marker;
        // The request's name in the log line.
        const char* label;
        // The parameter with the user name to log, when the answer has none.
        const char* userParameter;
        std::function<AccountReply(const AccountRequest&)> handle;
    };

    const Route* routeOf(const QueryString& query, std::string& problem) const;
    AccountReply refuse(const std::string& problem);
    static void logRequest(const Route& route, const AccountRequest& request,
                           const AccountReply& reply);

    Accounts m_accounts;
    AccountLogins m_logins;
    PlatformLogins m_platforms;
    std::string m_signingKey;
    int m_timeWindowSeconds;
    std::vector<Route> m_routes;
};

} // namespace devserver
