/*
 * Answers the account forms by checking the request against a form description, asking the account
 * store, and turning the resulting code into a reply. A later step runs only while the code is
 * still kSuccess, so the first failure is the one reported. Password logins end by issuing a
 * hashcode, which the game-server login later compares with the hash it is sent.
 */
#include "devserver/AccountLogins.h"

namespace devserver {

namespace {

// The first list names the parameters and the second the signed ones, in signing order. The flag
// is set on the two forms that sign a time.
const RequestForm kPasswordForm{
    {"hashcode", "appid", "user", "pwd", "time"}, {"user", "pwd", "time"}, true};
const RequestForm kQuickregForm{{"time"}, {"time"}, true};
const RequestForm kLoginserverForm{{"platform", "server", "user", "hash"},
                                   {"platform", "server", "user", "hash"}};

} // namespace

AccountReply AccountLogins::reg(const AccountRequest& request) {
    return passwordForm(request, Accounts::Action::kRegister);
}

AccountReply AccountLogins::login(const AccountRequest& request) {
    return passwordForm(request, Accounts::Action::kLogin);
}

AccountReply AccountLogins::guest(const AccountRequest& request) {
    return passwordForm(request, Accounts::Action::kGuest);
}

// The account is filled in by the store and used only after success.
AccountReply AccountLogins::passwordForm(const AccountRequest& request, Accounts::Action action) {
    int code = request.check(kPasswordForm);
    Account account;
    if (code == kSuccess)
        code = m_accounts.passwordAction(action, Accounts::kAccountPlatform, request.value("user"),
                                         request.value("pwd"), account);
    if (code != kSuccess) return AccountReply::answer(code);
    return answerLogin(m_accounts, account);
}

AccountReply AccountLogins::quickreg(const AccountRequest& request) {
    int code = request.check(kQuickregForm);
    std::string name;
    if (code == kSuccess) code = m_accounts.freeName(name);
    if (code != kSuccess) return AccountReply::answer(code);
    AccountReply reply;
    reply.body["errorcode"] = kSuccess;
    reply.body["uname"] = name;
    reply.user = name;
    return reply;
}

// The platform comes from the request here, not from kAccountPlatform. An account that is not
// found keeps the code from the lookup; kHashMismatch is given only for one that exists.
AccountReply AccountLogins::loginserver(const AccountRequest& request) {
    int code = request.check(kLoginserverForm);
    if (code != kSuccess) return AccountReply::answer(code);
    Account account;
    code = m_accounts.find(request.value("platform"), request.value("user"), account);
    if (code == kSuccess && !Accounts::hashcodeMatches(account, request.value("hash")))
        code = kHashMismatch;
    return AccountReply::answer(code);
}

AccountReply AccountLogins::answerLogin(Accounts& accounts, Account& account) {
    std::string hashcode;
    int code = accounts.issueHashcode(account, hashcode);
    if (code != kSuccess) return AccountReply::answer(code);
    return AccountReply::loggedIn(account, hashcode);
}

} // namespace devserver
