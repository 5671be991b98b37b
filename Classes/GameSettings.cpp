/*
 * Reads the game's secrets and HTTP limits from a JSON file, checks them and keeps one copy for
 * the whole process. Load finds and reads the file, Parse checks it into a fresh object, and the
 * result replaces the shared copy that Get returns. The checking helpers return an empty text for
 * success or a description of the problem, and the first problem ends the checks. A failed Load
 * puts default settings in place, so values from an earlier load do not linger.
 */
#include "Classes/GameSettings.h"

#include <json/json.h>

#include <cctype>
#include <memory>

#include "Classes/PackedData.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {

// Built on first use. Load and Set assign into this one object, so a reference obtained from Get
// stays valid and shows the new values.
GameSettings& current() {
    static GameSettings settings;
    return settings;
}

bool allOf(const std::string& text, int (*accepts)(int)) {
    // Bytes are read as unsigned so that those above 0x7F arrive as 128 to 255; std::isalnum is
    // undefined for other negative values than EOF. An empty text passes, so callers check the
    // length themselves.
    for (unsigned char c : text)
        if (!accepts(c)) return false;
    return true;
}

int isLowerAscii(int c) { return c >= 'a' && c <= 'z'; }
// The range test comes first, so the locale cannot let letters beyond ASCII through.
int isAsciiAlnum(int c) { return c < 0x80 && std::isalnum(c); }
int isAsciiDigit(int c) { return c >= '0' && c <= '9'; }

// The form a secret must have; what completes the message "must be ...", so it has to agree with
// length and accepts.
struct SecretRule {
    const char* key;
    size_t length;
    int (*accepts)(int);
    const char* what;
};

constexpr SecretRule kSigningKeyRule{"signing_key", 32, isAsciiAlnum, "32 ASCII letters or digits"};
constexpr SecretRule kAppIdRule{"default_appid", 7, isAsciiDigit, "7 decimal digits"};
constexpr SecretRule kDesKeyRule{"des_key", 15, isLowerAscii, "15 lower-case ASCII letters"};

// The secret under rule.key, or what is wrong with it (the value is never quoted).
std::string readSecret(const Json::Value& root, const SecretRule& rule, std::string& out) {
    // A missing key reads as a JSON null here, so the one type check covers both absence and a
    // wrong type.
    const Json::Value& value = root[rule.key];
    if (!value.isString()) return std::string("\"") + rule.key + "\" is missing or not a text";
    std::string text = value.asString();
    if (text.size() != rule.length || !allOf(text, rule.accepts))
        return std::string("\"") + rule.key + "\" must be " + rule.what;
    out = std::move(text);
    return "";
}

std::string readLimit(const Json::Value& http, const char* key, long& out) {
    // An absent limit is no error: out keeps the default it came with.
    if (!http.isMember(key)) return "";
    const Json::Value& value = http[key];
    // 30 and 30.0 both pass, while 1.5, 0 and 86401 are refused.
    if (!value.isIntegral() || value.asLargestInt() < 1 || value.asLargestInt() > 86400)
        return std::string("\"http\".\"") + key +
               "\" must be a whole number of seconds, 1 to 86400";
    out = static_cast<long>(value.asLargestInt());
    return "";
}

// Fields are written as they are read, so a later problem can leave http half filled. Parse
// therefore passes in its own temporary object.
std::string readHttp(const Json::Value& root, eng::HttpClientSettings& http) {
    if (!root.isMember("http")) return "";
    const Json::Value& section = root["http"];
    if (!section.isObject()) return "\"http\" must be an object";
    std::string problem = readLimit(section, "connect_timeout_seconds", http.connectTimeoutSeconds);
    if (problem.empty()) problem = readLimit(section, "timeout_seconds", http.totalTimeoutSeconds);
    if (!problem.empty()) return problem;
    if (section.isMember("max_body_bytes")) {
        const Json::Value& value = section["max_body_bytes"];
        // The lower bound is checked as a signed number before the conversion to size_t, where a
        // negative value would wrap to a huge one.
        if (!value.isIntegral() || value.asLargestInt() < 1)
            return "\"http\".\"max_body_bytes\" must be a positive whole number";
        http.maxBodyBytes = static_cast<size_t>(value.asLargestUInt());
    }
    if (section.isMember("ca_file")) {
        if (!section["ca_file"].isString()) return "\"http\".\"ca_file\" must be a text";
        http.caFile = section["ca_file"].asString();
    }
    return "";
}

} // namespace

const GameSettings& GameSettings::Get() { return current(); }

// Copies the settings as given; the checks of Parse are not applied here.
void GameSettings::Set(const GameSettings& settings) { current() = settings; }

std::string GameSettings::Parse(const std::string& bytes, GameSettings& settings) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors))
        return "not valid JSON";
    // The helpers look keys up by name, which JsonCpp allows on an object but not on, say, a
    // top-level array.
    if (!root.isObject()) return "the top level is not an object";
    GameSettings parsed;
    std::string problem = readSecret(root, kSigningKeyRule, parsed.m_signingKey);
    if (problem.empty()) problem = readSecret(root, kAppIdRule, parsed.m_defaultAppId);
    if (problem.empty()) problem = readSecret(root, kDesKeyRule, parsed.m_desKey);
    if (problem.empty()) problem = readHttp(root, parsed.m_http);
    // The caller's settings change only when all checks have passed. Keys that no helper asks for
    // are ignored.
    if (problem.empty()) settings = std::move(parsed);
    return problem;
}

bool GameSettings::Load() {
    std::string path = eng::FileUtils::getInstance()->fullPathForFilename(kFileName);
    // An empty path means the name was not found; it becomes empty data, so one check below
    // handles that and a failed read.
    eng::Data data = path.empty() ? eng::Data() : getDataFromFile(path, true, 4096);
    if (data.isNull()) {
        eng::log("[mobrel] %s not found: account requests and the text cipher are off", kFileName);
        current() = GameSettings();
        return false;
    }
    // Built with an explicit size, because the file's bytes need not end in a zero and may contain
    // one.
    std::string bytes(reinterpret_cast<const char*>(data.bytes()), data.size());
    GameSettings parsed;
    std::string problem = Parse(bytes, parsed);
    if (!problem.empty()) {
        eng::log("[mobrel] %s: %s; account requests and the text cipher are off", kFileName,
                 problem.c_str());
        current() = GameSettings();
        return false;
    }
    current() = std::move(parsed);
    return true;
}
