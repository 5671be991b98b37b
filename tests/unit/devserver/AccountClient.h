#pragma once

// A client of mobrel-devserver's account server for tests: GET requests
// through libcurl, JSON answers read with jsoncpp, and the query forms
// filled the way the game's client fills them (every value percent-encoded,
// signatures the MD5 of the values as they are followed by the key, made
// here with OpenSSL).

#include <gtest/gtest.h>

#include <curl/curl.h>
#include <json/json.h>
#include <openssl/evp.h>

#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>

#include "tests/support/TempDir.h"
#include "tests/unit/devserver/DevServerProcess.h"

namespace devserver_test {

// The test builds' settings; a game ships its own key.
constexpr const char* kSigningKey = "Qm7rT2xK9vLp4WcZ8nHs3JdB6fYa1GeU";

// The client's query forms, as the game's client has them.
constexpr const char* kLogonForm = "?a=%s&hashcode=%s&appid=%s&user=%s&pwd=%s&time=%d&key=%s";
constexpr const char* kJyForm = "?a=login&hashcode=%s&user=%s&sessionid=%s&key=%s";
constexpr const char* kYdForm = "?a=login&hashcode=%s&appid=%s&user=%s&usertoken=%s&key=%s";
constexpr const char* kTbtForm = "?a=login&hashcode=%s&user=%s&token=%s&time=%d&key=%s";
constexpr const char* kServerForm = "?a=loginserver&platform=%s&server=%s&user=%s&hash=%s&key=%s";
constexpr const char* kQuickregForm = "?a=quickreg&time=%d&key=%s";
constexpr const char* kGetTokenForm = "?a=get_token&appkey=%s&code=%s";
constexpr const char* kGetUserForm = "?a=get_user&appkey=%s&token=%s";
constexpr const char* kRefreshForm = "?a=refresh_token&appkey=%s&token=%s";
// The forms the demo's scripts compose.
constexpr const char* kPlatformForm = "?a=platform_login&platform=%s&uid=%s&token=%s&key=%s";
constexpr const char* kPlatformExForm = "?a=platform_login_ex&platform=%s&uid=%s&token=%s";
constexpr const char* kApiTokenForm = "?a=api_token&action=%s&user=%s&pwd=%s";
constexpr const char* kApiLoginForm = "?a=api_login&token=%s&key=%s";

inline std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// The signature of the values, as the client makes it.
inline std::string sign(std::initializer_list<std::string> values,
                        const std::string& key = kSigningKey) {
    std::string input;
    for (const std::string& value : values)
        input += value;
    return md5Hex(input + key);
}

// Every byte outside RFC 3986's unreserved set as %XX.
inline std::string encode(const std::string& value) {
    std::string out;
    char escape[4];
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            out += escape;
        }
    }
    return out;
}

// format (of %s and %d only) filled with the values, each %s encoded.
template <typename... Values> std::string fillForm(const char* format, const Values&... values) {
    std::string result;
    std::string texts[] = {std::string(values)...};
    size_t next = 0;
    for (const char* c = format; *c; ++c) {
        if (*c == '%' && (c[1] == 's' || c[1] == 'd')) {
            result += c[1] == 's' ? encode(texts[next]) : texts[next];
            ++next;
            ++c;
        } else {
            result += *c;
        }
    }
    return result;
}

inline std::string now() { return std::to_string(std::time(nullptr)); }

// The main form for action (reg, login, guest), signed as the client signs it.
inline std::string logonQuery(const std::string& action, const std::string& user,
                              const std::string& pwd, const std::string& time = now()) {
    return fillForm(kLogonForm, action, "", "1234567", user, pwd, time, sign({user, pwd, time}));
}

inline std::string serverQuery(const std::string& platform, const std::string& user,
                               const std::string& hash, const std::string& server = "dev 1") {
    return fillForm(kServerForm, platform, server, user, hash,
                    sign({platform, server, user, hash}));
}

struct Answer {
    CURLcode result = CURLE_OK;
    long status = 0;
    std::string body;
    Json::Value json;

    int errorcode() const { return json["errorcode"].asInt(); }
    std::string text(const char* key) const { return json[key].asString(); }
};

class AccountClient {
public:
    explicit AccountClient(int port) : m_base("http://127.0.0.1:" + std::to_string(port) + "/") {}

    // GET base + path + query ("?a=..."); post sends it as a POST with a
    // body. Fails the test when no HTTP answer comes.
    Answer get(const std::string& query, const std::string& path = "", bool post = false) const {
        Answer answer = tryGet(query, path, post);
        EXPECT_EQ(answer.result, CURLE_OK)
            << curl_easy_strerror(answer.result) << " for " << query.substr(0, 80);
        return answer;
    }

    // As get, for a request that may get no HTTP answer (answer.result).
    Answer tryGet(const std::string& query, const std::string& path = "", bool post = false) const {
        Answer answer;
        std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
        std::string url = m_base + path + query;
        curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer.body);
        curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 20L);
        if (post) curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, "a=reg");
        answer.result = curl_easy_perform(curl.get());
        curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &answer.status);
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        reader->parse(answer.body.data(), answer.body.data() + answer.body.size(), &answer.json,
                      &errors);
        return answer;
    }

private:
    static size_t collect(char* data, size_t size, size_t count, void* body) {
        static_cast<std::string*>(body)->append(data, size * count);
        return size * count;
    }

    std::string m_base;
};

// A settings file as games ship it, with the test key.
inline std::string writeSettings(const mobrel_test::TempDir& dir,
                                 const std::string& key = kSigningKey) {
    std::string path = dir.file("gamesettings.json");
    mobrel_test::writeFile(path, "{\"signing_key\": \"" + key +
                                     "\", \"default_appid\": \"1234567\", \"des_key\": "
                                     "\"abcdefghijklmno\"}\n");
    return path;
}

// A mobrel-devserver with its account server, its accounts in dataDir.
class AccountServerProcess : public DevServerProcess {
public:
    AccountServerProcess(const mobrel_test::TempDir& dir, const std::string& dataDir,
                         std::vector<std::string> extra = {})
        : DevServerProcess(arguments(dir, dataDir, std::move(extra))) {}

private:
    static std::vector<std::string> arguments(const mobrel_test::TempDir& dir,
                                              const std::string& dataDir,
                                              std::vector<std::string> extra) {
        std::vector<std::string> args{"--settings", writeSettings(dir), "--data", dataDir};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
};

} // namespace devserver_test
