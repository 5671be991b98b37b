#pragma once

#include <string>
#include <vector>

#include "Classes/CallLuaFun.h"

// The readers of the account and channel servers' JSON answers. Each parses
// the whole body and returns false, leaving its outputs unchanged, when the
// body is not valid JSON, its top level is not an object, an integer field
// ("errorcode", "error") is not a JSON integer that fits 32 bits, or a text
// field holds something other than a string, an integer (read as its decimal
// text) or a boolean ("true"/"false"). Missing keys and null values read as
// "" or 0. Each reader writes one engine log line naming itself and whether
// the answer was readable, never the body, which may carry a hashcode or a
// token. No Lua; any bytes are safe to read.

// "guid", "errorcode", "platform", "uid": logins and registrations.
struct AccountAnswer {
    std::string hashcode;
    int code = 0;
    std::string platform;
    std::string uid;
};

// "guid", "errorcode", "platform": the channel logins.
struct ShortAccountAnswer {
    std::string hashcode;
    int code = 0;
    std::string platform;
};

// "error", "access_token", "uid", "guest": the publisher's API login.
struct ApiAnswer {
    int code = 0;
    std::string accessToken;
    std::string uid;
    std::string guest;
};

// The API answer of a guest login, with "bind_uname".
struct ApiGuestAnswer {
    int code = 0;
    std::string accessToken;
    std::string uid;
    std::string guest;
    std::string bindUname;
};

bool ParseResponse(const std::string& body, AccountAnswer& answer);
bool ParseResponse(const std::string& body, ShortAccountAnswer& answer);
bool ParseResponse(const std::string& body, ApiAnswer& answer);
bool ParseResponse(const std::string& body, ApiGuestAnswer& answer);

// The keyed reader: results[i] = the text of key names[i] (results is
// resized to the names' count).
bool ParseResponse(const std::string& body, const std::vector<std::string>& names,
                   std::vector<std::string>& results);

// The game-login reader: the integer "errorcode" (0 when missing).
bool ParseReturnCode(const std::string& body, int& code);

// The table reader: every member of the top-level object whose value is a
// string, a boolean or an integer, as a table for a script; other members
// are skipped. Empty when the body is unreadable.
LuaTableFields ParseResponseTable(const std::string& body);

// The leading decimal number of text (an optional sign, then digits), held
// to 32 bits; 0 when there is none.
int DecimalValue(const std::string& text);
