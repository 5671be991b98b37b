#pragma once

// Logins through a distribution channel and the publisher's API. This
// server stands in for the channels: it cannot ask one whether a session
// id or token is real, so any non-empty one is taken and the channel's
// account (platform, user id) is found or added. Only the tokens it gave
// itself, 360's and the API's, are checked.
//
// The forms (docs/account-server.md has them with their answers):
//   JY   ?a=login&hashcode=%s&user=%s&sessionid=%s&key=%s          user+sessionid
//   YD   ?a=login&hashcode=%s&appid=%s&user=%s&usertoken=%s&key=%s appid+user+usertoken
//   TBT  ?a=login&hashcode=%s&user=%s&token=%s&time=%d&key=%s      user+time
//   ?a=platform_login&platform=%s&uid=%s&token=%s&key=%s           platform+uid+token
//   ?a=platform_login_ex&platform=%s&uid=%s&token=%s[&...]         unsigned
//   360  ?a=get_token&appkey=%s&code=%s, ?a=get_user&appkey=%s&token=%s,
//        ?a=refresh_token&appkey=%s&token=%s                       unsigned
//   API  ?a=api_token&action=%s&user=%s&pwd=%s                     unsigned
//        ?a=api_login&token=%s&key=%s                              token
// Each signed form is signed with the values listed, then the signing key.

#include "devserver/AccountReply.h"
#include "devserver/AccountRequest.h"
#include "devserver/Accounts.h"

namespace devserver {

class PlatformLogins {
public:
    explicit PlatformLogins(Accounts& accounts) : m_accounts(accounts) {}

    AccountReply loginJy(const AccountRequest& request);
    AccountReply loginYd(const AccountRequest& request);
    AccountReply loginTbt(const AccountRequest& request);
    AccountReply platformLogin(const AccountRequest& request);
    AccountReply platformLoginEx(const AccountRequest& request);
    AccountReply getToken(const AccountRequest& request);
    AccountReply getUser(const AccountRequest& request);
    AccountReply refreshToken(const AccountRequest& request);
    AccountReply apiToken(const AccountRequest& request);
    AccountReply apiLogin(const AccountRequest& request);

private:
    AccountReply channelLogin(const AccountRequest& request, const RequestForm& form,
                              const char* platform, const char* tokenName);
    AccountReply genericLogin(const AccountRequest& request, const RequestForm& form);
    AccountReply tokenAnswer(const Account& account, int64_t now);

    Accounts& m_accounts;
};

} // namespace devserver
