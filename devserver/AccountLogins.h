#pragma once

// The account server's own forms: registration, login and guest login
// (one form, "?a=%s&hashcode=%s&appid=%s&user=%s&pwd=%s&time=%d&key=%s",
// signed user + pwd + time), quick registration ("?a=quickreg&time=%d&key=%s",
// signed time) and the game-server login
// ("?a=loginserver&platform=%s&server=%s&user=%s&hash=%s&key=%s", signed
// platform + server + user + hash). "pwd" is what the client sends, normally
// an MD5 hex of the password, and is only ever kept as a StoredPassword;
// "hashcode" (the one the client saved) and "appid" are taken but not
// checked.

#include "devserver/AccountReply.h"
#include "devserver/AccountRequest.h"
#include "devserver/Accounts.h"

namespace devserver {

class AccountLogins {
public:
    explicit AccountLogins(Accounts& accounts) : m_accounts(accounts) {}

    AccountReply reg(const AccountRequest& request);
    AccountReply login(const AccountRequest& request);
    AccountReply guest(const AccountRequest& request);
    AccountReply quickreg(const AccountRequest& request);
    AccountReply loginserver(const AccountRequest& request);

    // Issues account a hashcode and answers with it (or with the failure).
    static AccountReply answerLogin(Accounts& accounts, Account& account);

private:
    AccountReply passwordForm(const AccountRequest& request, Accounts::Action action);

    Accounts& m_accounts;
};

} // namespace devserver
