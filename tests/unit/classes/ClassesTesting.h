#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <lua.hpp>
#include <string>
#include <vector>

#include "Classes/Global.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace mobrel_test {

// What run writes on standard output. The capture ends before the caller's
// checks, so that their failure messages reach the test log.
inline std::string StdoutOf(const std::function<void()>& run) {
    CapturedOutput out(1);
    run();
    return out.text();
}

// The script functions the native core calls, each noting its call in the
// global list "calls".
inline const char kRecordingScripts[] = R"(
calls = {}
function note(text) calls[#calls + 1] = text end
function create_exit_dialog() note('create_exit_dialog') end
function login_1_new_app() note('login_1_new_app') end
function DequeueEvent(code) note('DequeueEvent(' .. code .. ')') end
function _G_GET_CALLSTACK() note('_G_GET_CALLSTACK') return 'STACK TEXT' end
)";

// A Global (and its game-server connection) on a fresh Lua engine and
// director, with the writable directory in a temporary directory and the
// recording scripts loaded.
class ScriptedGlobalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir.path()));
        Run(kRecordingScripts);
        global = sGlobal();
        // The connection, made now so that the first tick's output is the
        // tick's own, finds no protocol file: one log line.
        StdoutOf([&] { global->GetNetWork(); });
    }

    void TearDown() override {
        Global::Destroy();
        eng::LuaEngine::destroyInstance();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    static lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    static void Run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L(), code.c_str()), 0) << lua_tostring(L(), -1);
        lua_settop(L(), 0);
    }

    // The calls noted since the previous Calls(), oldest first.
    static std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        lua_getglobal(L(), "calls");
        int count = static_cast<int>(lua_objlen(L(), -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L(), -1, i);
            calls.emplace_back(lua_tostring(L(), -1));
            lua_pop(L(), 1);
        }
        lua_pop(L(), 1);
        Run("calls = {}");
        return calls;
    }

    std::string ErrorLog() const { return readFile(dir.file("error.log")); }

    TempDir dir;
    Global* global = nullptr;
};

} // namespace mobrel_test
