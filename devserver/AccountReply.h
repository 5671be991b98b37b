#pragma once

// An account server's answer: a JSON object, the HTTP status it goes with,
// and the user name its request line may show. The codes are the
// "errorcode" values the client's readers take (1 is success); the API
// platform's answers carry the same failure codes as "error", with 0 for
// success. docs/account-server.md has the table for script writers.

#include <json/json.h>

#include <string>

#include "devserver/AccountStore.h"

namespace devserver {

enum AccountCode : int {
    kSuccess = 1,
    // A parameter missing, empty where a value is needed, given twice or
    // badly percent-encoded; a time that is no number; an unknown action.
    kMalformed = 2,
    kBadSignature = 3,
    kUnknownUser = 4,
    kWrongPassword = 5,
    kUserExists = 6,
    // Empty, longer than 64 bytes, not UTF-8, or with control characters.
    kNameNotAllowed = 7,
    // The signed time is further from the server's clock than the window.
    kTimeOutOfWindow = 8,
    // loginserver: the hash is not the hashcode last given to the account.
    kHashMismatch = 9,
    // The account store failed (the log says why); HTTP status 500.
    kServerFailure = 10,
    // A platform token that this server did not give, or that expired: the
    // player must log in with the platform again.
    kPlatformRelogin = 100104,
};

constexpr int kApiSuccess = 0;

struct AccountReply {
    int httpStatus = 200;
    Json::Value body{Json::objectValue};
    // Shown in the request's log line; empty for none.
    std::string user;

    // {"errorcode": code}.
    static AccountReply answer(int code);
    // {"error": code}, the API platform's form.
    static AccountReply apiAnswer(int code);
    // The account answer the client's readers take: {"errorcode": 1, "guid":
    // hashcode, "platform", "uid": the account's name}.
    static AccountReply loggedIn(const Account& account, const std::string& hashcode);

    // The answer's "errorcode", or its "error" in the API form.
    int code() const;
    std::string json() const;
};

} // namespace devserver
