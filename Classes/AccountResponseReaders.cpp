/*
 * Turns JSON reply bodies into typed answers. The readers that fill a caller's answer share
 * ReadAnswer, which parses the body, runs a small function of ReadText and ReadCode calls on a
 * fresh candidate, and copies the candidate out on success. Those calls are chained, so the first
 * unreadable field ends the reading. The table reader uses the same parsing and logging but walks
 * whatever members the object has. No state is kept between calls.
 */
#include "Classes/AccountResponseReaders.h"

#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/base/Log.h"

namespace {

// The whole body as one JSON object; false for anything else (trailing bytes
// included). jsoncpp's nesting limit keeps a deep body from exhausting the
// stack.
bool ParseObject(const std::string& body, Json::Value& root) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    // Without this jsoncpp stops after the first complete value, and a body such as
    // {"errorcode":0} followed by an HTML page would count as a good answer.
    builder["failIfExtra"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    const char* begin = body.data();
    // The object test protects the readers: looking up a text key in an array or a number is an
    // error in jsoncpp, not a missing key.
    return reader->parse(begin, begin + body.size(), &root, &errors) && root.isObject();
}

// Tests the stored type because jsoncpp's isInt also accepts a real with a whole value: 3.0 would
// pass there and is refused here.
bool IsJsonInteger(const Json::Value& value) {
    return value.type() == Json::intValue || value.type() == Json::uintValue;
}

// A text field: strings as they are, integers as decimal text, booleans as
// "true"/"false", missing or null as "".
bool ReadText(const Json::Value& root, const char* key, std::string& out) {
    // On a const value this lookup adds nothing and yields a null value for a missing key, which
    // is why missing and null share one branch.
    const Json::Value& value = root[key];
    if (value.isNull()) {
        out.clear();
    } else if (value.isString()) {
        out = value.asString();
    } else if (value.type() == Json::intValue) {
        out = std::to_string(value.asLargestInt());
    } else if (value.type() == Json::uintValue) {
        // Kept apart from the signed case so that a number above the signed 64-bit maximum, such
        // as 9223372036854775808, keeps its exact digits.
        out = std::to_string(value.asLargestUInt());
    } else if (value.isBool()) {
        out = value.asBool() ? "true" : "false";
    } else {
        // Reals, arrays and objects end here, so a uid of 12.5 makes the whole answer unreadable.
        return false;
    }
    return true;
}

// An integer field: a JSON integer within 32 bits; missing or null as 0.
bool ReadCode(const Json::Value& root, const char* key, int& out) {
    const Json::Value& value = root[key];
    if (value.isNull()) {
        out = 0;
        return true;
    }
    // Here isInt serves as the range check: 2147483648 is a JSON integer but fails it, and asInt
    // would throw on it.
    if (!IsJsonInteger(value) || !value.isInt()) return false;
    out = value.asInt();
    return true;
}

// One line per reading: which reader, and whether the answer was readable.
bool Report(const char* reader, bool readable) {
    eng::log("[qvr]%s reader: %s", reader, readable ? "answer read" : "answer unreadable");
    return readable;
}

// Parses body and lets read fill a copy of answer, which replaces answer
// only when everything was readable.
template <typename Answer, typename Read>
bool ReadAnswer(const char* reader, const std::string& body, Answer& answer, Read read) {
    Json::Value root;
    // The empty braces also zero a plain int, which the game-login reader needs. A candidate half
    // filled when a field fails is simply dropped.
    Answer candidate{};
    bool readable = ParseObject(body, root) && read(root, candidate);
    if (readable) answer = candidate;
    return Report(reader, readable);
}

} // namespace

// Example: {"guid":"ab","uid":77} gives hashcode "ab", code 0, platform "" and uid "77". True
// means only that the answer was readable; whether the server accepted the request is told by
// code, which is 0 for a missing key too.
bool ParseResponse(const std::string& body, AccountAnswer& answer) {
    return ReadAnswer("account", body, answer, [](const Json::Value& root, AccountAnswer& out) {
        return ReadText(root, "guid", out.hashcode) && ReadCode(root, "errorcode", out.code) &&
               ReadText(root, "platform", out.platform) && ReadText(root, "uid", out.uid);
    });
}

bool ParseResponse(const std::string& body, ShortAccountAnswer& answer) {
    return ReadAnswer(
        "short account", body, answer, [](const Json::Value& root, ShortAccountAnswer& out) {
            return ReadText(root, "guid", out.hashcode) && ReadCode(root, "errorcode", out.code) &&
                   ReadText(root, "platform", out.platform);
        });
}

// The code comes from "error" here, not "errorcode"; a body holding only "errorcode" reads as code
// 0.
bool ParseResponse(const std::string& body, ApiAnswer& answer) {
    return ReadAnswer("API", body, answer, [](const Json::Value& root, ApiAnswer& out) {
        return ReadCode(root, "error", out.code) &&
               ReadText(root, "access_token", out.accessToken) && ReadText(root, "uid", out.uid) &&
               ReadText(root, "guest", out.guest);
    });
}

bool ParseResponse(const std::string& body, ApiGuestAnswer& answer) {
    return ReadAnswer("API guest", body, answer, [](const Json::Value& root, ApiGuestAnswer& out) {
        return ReadCode(root, "error", out.code) &&
               ReadText(root, "access_token", out.accessToken) && ReadText(root, "uid", out.uid) &&
               ReadText(root, "guest", out.guest) && ReadText(root, "bind_uname", out.bindUname);
    });
}

bool ParseResponse(const std::string& body, const std::vector<std::string>& names,
                   std::vector<std::string>& results) {
    return ReadAnswer("keyed", body, results,
                      [&names](const Json::Value& root, std::vector<std::string>& out) {
                          // Sized before the loop so that each text lands at its name's index; a
                          // name listed twice gets the same text twice. With no names the body
                          // must still parse.
                          out.resize(names.size());
                          for (size_t i = 0; i < names.size(); ++i)
                              if (!ReadText(root, names[i].c_str(), out[i])) return false;
                          return true;
                      });
}

bool ParseReturnCode(const std::string& body, int& code) {
    return ReadAnswer("game login", body, code, [](const Json::Value& root, int& out) {
        return ReadCode(root, "errorcode", out);
    });
}

LuaTableFields ParseResponseTable(const std::string& body) {
    LuaTableFields fields;
    Json::Value root;
    bool readable = ParseObject(body, root);
    // Reals, nulls, arrays and objects match no branch below and get no entry. An object made only
    // of these returns the same empty table as an unreadable body; only the log line tells them
    // apart.
    if (readable) {
        for (auto member = root.begin(); member != root.end(); ++member) {
            const Json::Value& value = *member;
            std::string name = member.name();
            if (value.isString())
                fields[name] = value.asString();
            else if (value.isBool())
                fields[name] = value.asBool();
            else if (value.type() == Json::intValue)
                fields[name] = static_cast<int64_t>(value.asLargestInt());
            else if (value.type() == Json::uintValue)
                fields[name] = static_cast<uint64_t>(value.asLargestUInt());
        }
    }
    Report("table", readable);
    return fields;
}

// Reading stops at the first byte that is no digit: " -12ab" gives -12. One sign is taken at most,
// so "--5" gives 0.
int DecimalValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    int64_t value = 0;
    // 2147483648, the size of the lowest int. It is one more than the highest int, hence the
    // separate cap for positive values at the end.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    // Clamping at every digit keeps value * 10 + 9 far inside 64 bits however long the text is.
    // "-99999999999" stops at the limit and returns -2147483648; without the sign it returns
    // 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(std::min(value, kLimit - 1));
}
