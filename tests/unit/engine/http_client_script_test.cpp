#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "engine/script/ScriptErrorCount.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/CapturedOutput.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/LoopbackServer.h"

using eng::Director;
using eng::HttpClient;
using eng::LuaEngine;
using namespace mobrel_test;

namespace {

// Scripts' requests through eng.HttpClient against a real server; the
// callbacks run in frames of the director, on the engine's Lua state.
class HttpClientScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::openEngineScriptLibraries();
        L = LuaEngine::getInstance()->getLuaStack()->getLuaState();
    }
    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), 0);
        HttpClient::destroyInstance();
        LuaEngine::destroyInstance();
        Director::destroyInstance();
    }

    void run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
    // The value of a Lua expression as text ("nil" for nil).
    std::string eval(const std::string& expression) {
        luaL_dostring(L, ("return tostring(" + expression + ")").c_str());
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "<error>";
        lua_settop(L, 0);
        return text;
    }
    // Frames until the expression is true; a guard against a hang.
    bool runFramesUntil(const std::string& expression) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (eval(expression) != "true") {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    lua_State* L = nullptr;
};

// A GET and a POST: the callbacks get (status, body, error) in a later frame,
// the server gets the target, the body (zero bytes included) and the headers.
TEST_F(HttpClientScriptTest, GetAndPostCallBackWithStatusBodyAndError) {
    HttpTestServer server([](const HttpTestRequest& request) {
        HttpTestReply reply;
        reply.status = request.method == "POST" ? 201 : 404;
        reply.body = request.method + " " + request.body;
        return reply;
    });
    lua_pushstring(L, server.url().c_str());
    lua_setglobal(L, "SERVER");

    run(R"(
        got = {}
        eng.HttpClient.get(SERVER .. "missing?q=%41", function(status, body, err)
            got.get = {status = status, body = body, err = err}
        end)
        eng.HttpClient.post(SERVER .. "save", "a\0b", function(status, body, err)
            got.post = {status = status, body = body, err = err}
        end, {["X-Token"] = "t1", ["Content-Type"] = "application/octet-stream"})
        sentBeforeFrame = got.get == nil and got.post == nil
    )");
    EXPECT_EQ(eval("sentBeforeFrame"), "true");

    ASSERT_TRUE(runFramesUntil("got.get ~= nil and got.post ~= nil"));
    EXPECT_EQ(eval("got.get.status"), "404");
    EXPECT_EQ(eval("got.get.body"), "GET ");
    EXPECT_EQ(eval("got.get.err"), "HTTP status 404");
    EXPECT_EQ(eval("got.post.status"), "201");
    EXPECT_EQ(eval("got.post.body == 'POST a\\0b'"), "true");
    EXPECT_EQ(eval("got.post.err"), "");

    std::vector<HttpTestRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const HttpTestRequest& getRequest = requests[0].method == "GET" ? requests[0] : requests[1];
    const HttpTestRequest& postRequest = requests[0].method == "GET" ? requests[1] : requests[0];
    EXPECT_EQ(getRequest.target, "/missing?q=%41");
    EXPECT_EQ(postRequest.body, std::string("a\0b", 3));
    EXPECT_EQ(postRequest.header("X-Token"), "t1");
}

// Scripts' requests obey the client's limits like the engine's own.
TEST_F(HttpClientScriptTest, ScriptRequestsObeyTheLimits) {
    eng::HttpClientSettings settings;
    settings.maxBodyBytes = 1000;
    HttpClient::getInstance()->setSettings(settings);
    LoopbackServer endless([](int peer) { answerEndlessBody(peer); });
    lua_pushstring(L, ("http://127.0.0.1:" + std::to_string(endless.port()) + "/").c_str());
    lua_setglobal(L, "ENDLESS");

    run("eng.HttpClient.get(ENDLESS, function(status, body, err) got = err end)");

    ASSERT_TRUE(runFramesUntil("got ~= nil"));
    EXPECT_EQ(eval("got"), "body larger than 1000 bytes");
}

// A callback that raises an error is a script error like any other: logged
// with its message and counted; the frames go on.
TEST_F(HttpClientScriptTest, ReportsAFailingCallbackAsAScriptError) {
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestReply{}; });
    lua_pushstring(L, server.url().c_str());
    lua_setglobal(L, "SERVER");
    long errorsBefore = eng::scriptErrorCount();

    run(R"(eng.HttpClient.get(SERVER, function() ran = true; error("callback broke") end))");
    std::string log;
    {
        CapturedOutput out(1);
        ASSERT_TRUE(runFramesUntil("ran == true"));
        fflush(stdout);
        log = out.text();
    }

    EXPECT_EQ(eng::scriptErrorCount(), errorsBefore + 1);
    EXPECT_NE(log.find("[LUA ERROR]"), std::string::npos) << log;
    EXPECT_NE(log.find("callback broke"), std::string::npos) << log;
}

// A headers table that is not {Name = value} with one-line texts sends
// nothing: a line break would smuggle in a header of its own.
TEST_F(HttpClientScriptTest, RefusesHeadersThatAreNotSingleLines) {
    HttpTestServer server([](const HttpTestRequest&) { return HttpTestReply{}; });
    lua_pushstring(L, server.url().c_str());
    lua_setglobal(L, "SERVER");

    run(R"(
        local function fn() called = true end
        eng.HttpClient.get(SERVER, fn, {["X-A"] = "1\r\nX-Injected: yes"})
        eng.HttpClient.get(SERVER, fn, {"positional"})
        eng.HttpClient.post(SERVER, "body", fn, {["X-B"] = {}})
    )");
    for (int i = 0; i < 5; ++i)
        Director::getInstance()->mainLoop(1.0f / 60);

    EXPECT_EQ(HttpClient::getInstance()->getInFlightCount(), 0u);
    EXPECT_EQ(eval("called"), "nil");
    EXPECT_EQ(server.requestCount(), 0u);
}

} // namespace
