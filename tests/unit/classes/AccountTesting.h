#pragma once

// The account client against a real HTTP server on loopback, with the
// script contract's functions as recorders: each call of a recorded Lua
// function is written as "lua: name(arguments)" on standard output, in one
// stream with the engine log, so that a test reads the script calls and the
// facade's loading lines ("[qvr] start loading"/"[qvr] stop loading") in the
// order they happened.

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <functional>
#include <lua.hpp>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/CHttpLoginAndRegist.h"
#include "Classes/GameSettings.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/WallClock.h"
#include "engine/core/Scheduler.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TempDir.h"

namespace mobrel_test {

constexpr int64_t kAccountNow = 1700000000;
constexpr char kSigningKey[] = "0123456789abcdefghijABCDEFGHIJ01";
constexpr char kAccountSettings[] = R"({"signing_key": "0123456789abcdefghijABCDEFGHIJ01",
    "default_appid": "1234567", "des_key": "abcdefghijklmno"})";

// The MD5 of text by OpenSSL, independent of the client's own digest.
inline std::string OpenSslMd5(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

// The recorders and their answers. A test changes the globals: platform
// ("none", "91", "pp", "tbt", "jy", "yd", "ydapp", "api"), config,
// messages (server code -> text), server_name, login_url, token_url,
// report_url, in_login_win, stored_hashcode; echo = false keeps the calls
// off standard output.
inline const char kAccountScripts[] = R"(
echo = true
calls = {}
platform = 'none'
config = {}
messages = {}
server_name = 'S1'
stored_hashcode = 'HC'
in_login_win = true
local function text_of(value)
  if type(value) ~= 'table' then return tostring(value) end
  local keys = {}
  for k in pairs(value) do keys[#keys + 1] = k end
  table.sort(keys)
  local parts = {}
  for _, k in ipairs(keys) do parts[#parts + 1] = k .. '=' .. tostring(value[k]) end
  return '{' .. table.concat(parts, ',') .. '}'
end
local answers = {
  G_GetConfig = function(key) return config[key] end,
  GetString = function(key) return 'T:' .. key end,
  GetErrorString = function(code) return messages[code] end,
  GetErrorString_HLSBZ = function(code) return messages[code] end,
  G_Is91Platform = function() return platform == '91' end,
  G_IsPPPlatform = function() return platform == 'pp' end,
  G_IsTBTPlatform = function() return platform == 'tbt' end,
  G_IsJYPlatform = function() return platform == 'jy' end,
  G_IsYDPlatform = function() return platform == 'yd' end,
  G_IsYDAPPPlatform = function() return platform == 'ydapp' end,
  G_IsTamvoroApiPlatform = function() return platform == 'api' end,
  UDK_Get_HashCode = function() return stored_hashcode end,
  G_Get_CurServerName = function() return server_name end,
  G_Get_Is_In_Login_Win = function() return in_login_win end,
  G_GetLoginURL = function() return login_url end,
  G_GetLoginURL_EX = function() return login_url end,
  G_GetLoginTokenURL = function() return token_url end,
  G_getTamvoroGuestBind = function() return report_url end,
  G_getIosParameterAndSend = function() return report_url end,
  G_getTamvoroCanalAndSend = function() return report_url end,
}
local recorded = {
  'UDK_Set_Hashcode', 'G_SetGuestReturn', 'G_Platform_LoginValue', 'G_Platform_Re_Login',
  'G_log_out', 'G_fyrnoke_log_Error', 'LoginFrame_LoginSuccess',
  'LoginFrame_LoginFailed_WithErrorStr', 'LoginFrame_LoginGameFailed_WithErrorStr',
  'LoginFrame_OpenLoginSuc_Brodcast_Dlg', 'LoginFrame_SetLastNamePwd', 'LoginFrame_stop_loading',
  'Login_2_Set_User_Name', 'msg_brodcast_login_failed_dialg', 'Create_Login_Layer',
  'g_set_process_finish', 'msg_confirm_dialog', 'msg_confirm_dialog_regist_and_login',
  'on_refreshed',
}
for name in pairs(answers) do recorded[#recorded + 1] = name end
for _, name in ipairs(recorded) do
  _G[name] = function(...)
    local parts = {}
    for i = 1, select('#', ...) do parts[#parts + 1] = text_of((select(i, ...))) end
    local call = name .. '(' .. table.concat(parts, ',') .. ')'
    calls[#calls + 1] = call
    if echo then io.write('lua: ', call, '\n') end
    local answer = answers[name]
    if answer then return answer(...) end
  end
end
)";

// What one exchange showed: the script calls and loading lines while the
// operation ran ("sent") and while the frames ran its completions
// ("answered"), and the whole standard output of each part.
struct Exchange {
    std::vector<std::string> sent;
    std::vector<std::string> answered;
    std::string sentLog;
    std::string answeredLog;
};

// The script calls ("lua: " lines) and the facade's loading lines of a log.
inline std::vector<std::string> TraceOf(const std::string& log) {
    std::vector<std::string> trace;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("lua: ", 0) == 0)
            trace.push_back(line.substr(5));
        else if (line == "[qvr] start loading")
            trace.push_back("start loading");
        else if (line == "[qvr] stop loading")
            trace.push_back("stop loading");
    }
    return trace;
}

inline std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }

// A fresh account client, Lua engine, writable directory and settings per
// test, the clock at kAccountNow, and an HTTP server whose answers the test
// sets per path.
class AccountTest : public ::testing::Test {
protected:
    AccountTest()
        : server([this](const HttpTestRequest& request) {
              std::lock_guard<std::mutex> lock(m_mutex);
              auto reply = m_replies.find(PathOf(request.target));
              if (reply != m_replies.end()) return reply->second;
              HttpTestReply missing;
              missing.status = 404;
              return missing;
          }) {}

    void SetUp() override {
        eng::setWallClockSeconds(kAccountNow);
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir.path()));
        UseSettings(kAccountSettings);
        Lua(kAccountScripts);
        Lua("config = {loginsvraddres = '" + server.url("/account") + "', gamesvraddres = '" +
            server.url("/game") + "', appid = '7654321', appkey = 'ak'}");
        account = CHttpLoginAndRegist::GetLARObj();
        Drive([&] { account->initAddress(); });
    }

    void TearDown() override {
        CHttpLoginAndRegist::ReleaseLARObj();
        eng::HttpClient::destroyInstance();
        eng::LuaEngine::destroyInstance();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        eng::UserDefault::destroyInstance();
        eng::clearWallClock();
        GameSettings::Set(GameSettings());
    }

    static void UseSettings(const std::string& json) {
        GameSettings settings;
        ASSERT_EQ(GameSettings::Parse(json, settings), "");
        GameSettings::Set(settings);
    }

    static lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    static void Lua(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L(), code.c_str()), 0) << lua_tostring(L(), -1);
        lua_settop(L(), 0);
    }

    // The answer of the server for requests to path.
    void Reply(const std::string& path, int status, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        HttpTestReply& reply = m_replies[path];
        reply.status = status;
        reply.body = body;
        reply.contentType = "application/json";
    }

    // Runs the operation, then frames until no request is in flight (each
    // holds the client; the last completion releases it).
    Exchange Drive(const std::function<void()>& operation) {
        Exchange exchange;
        {
            CapturedOutput out(1);
            operation();
            exchange.sentLog = out.text();
        }
        {
            CapturedOutput out(1);
            RunUntilIdle();
            exchange.answeredLog = out.text();
        }
        exchange.sent = TraceOf(exchange.sentLog);
        exchange.answered = TraceOf(exchange.answeredLog);
        return exchange;
    }

    void RunUntilIdle() {
        eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
        for (int frame = 0; frame < 5000 && account->getReferenceCount() > 1; ++frame) {
            scheduler->update(0.016f);
            eng::AutoreleasePool::getInstance()->clear();
            usleep(1000);
        }
        EXPECT_EQ(account->getReferenceCount(), 1u) << "requests still in flight";
    }

    // The calls and loading lines of running action (no frames).
    static std::vector<std::string> TraceOfCall(const std::function<void()>& action) {
        CapturedOutput out(1);
        action();
        return TraceOf(out.text());
    }

    // The request targets the server got since the previous call.
    std::vector<std::string> Targets() {
        std::vector<std::string> targets;
        std::vector<HttpTestRequest> requests = server.requests();
        for (size_t i = m_seenRequests; i < requests.size(); ++i)
            targets.push_back(requests[i].target);
        m_seenRequests = requests.size();
        return targets;
    }

private:
    // Before the server, whose thread reads them until it stops.
    std::mutex m_mutex;
    std::map<std::string, HttpTestReply> m_replies;
    size_t m_seenRequests = 0;

protected:
    TempDir dir;
    HttpTestServer server;
    CHttpLoginAndRegist* account = nullptr;
};

} // namespace mobrel_test
