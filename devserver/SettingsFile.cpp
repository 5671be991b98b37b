/*
 * Reads a settings file into memory, parses it as JSON and takes out one checked member, the
 * signing key. Each stage reports failure as a short reason text, empty meaning success, and
 * readSigningKey puts the file's path in front of it. The key is written to the caller's string
 * only after every check has passed.
 */
#include "devserver/SettingsFile.h"

#include <json/json.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace devserver {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr size_t kMaxBytes = 1 << 20;

constexpr size_t kSigningKeyLength = 32;

// The result is whether reason is still empty at the end, so both bytes and reason have to come in
// empty.
bool readWhole(const std::string& path, std::string& bytes, std::string& reason) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = strerror(errno);
        return false;
    }
    char buffer[4096];
    size_t got = 0;
    // The size is tested after each read, so bytes can pass the limit by up to one 4096-byte
    // buffer. That excess is what tells a file that is too large from one of exactly 1 MiB, which
    // is accepted.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= kMaxBytes)
        bytes.append(buffer, got);
    bool failed = std::ferror(file) != 0;
    // Saved before fclose, which may change errno.
    int failure = errno;
    std::fclose(file);
    if (failed)
        reason = strerror(failure);
    else if (bytes.size() > kMaxBytes)
        reason = "over 1 MiB, not a settings file";
    return reason.empty();
}

bool isSigningKey(const std::string& text) {
    if (text.size() != kSigningKeyLength) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// The key from the file's bytes, or what is wrong with them.
std::string parseSigningKey(const std::string& bytes, std::string& key) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    try {
        if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors))
            return "not valid JSON";
    } catch (const Json::Exception&) {
        // The reader throws instead of failing on nesting past its limit.
        return "not valid JSON";
    }
    // Looking up a member by name is an error in JsonCpp on an array or a number, and the try
    // block above has already ended.
    if (!root.isObject()) return "the top level is not an object";
    const Json::Value& value = root["signing_key"];
    // A missing member reads as a JSON null, so this one test covers both an absent key and one of
    // another type.
    if (!value.isString()) return "\"signing_key\" is missing or not a text";
    if (!isSigningKey(value.asString()))
        return "\"signing_key\" must be 32 ASCII letters or digits";
    key = value.asString();
    return "";
}

} // namespace

bool readSigningKey(const std::string& path, std::string& key, std::string& error) {
    std::string bytes;
    std::string reason;
    if (!readWhole(path, bytes, reason)) {
        error = "cannot read the settings file " + path + ": " + reason;
        return false;
    }
    std::string problem = parseSigningKey(bytes, key);
    if (!problem.empty()) {
        error = "the settings file " + path + ": " + problem;
        return false;
    }
    return true;
}

} // namespace devserver
