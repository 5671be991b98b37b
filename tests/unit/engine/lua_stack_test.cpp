#include "engine/script/LuaStack.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <tolua++.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using eng::LuaEngine;
using eng::LuaHandlerRegistry;
using eng::LuaStack;
using mobrel_test::CapturedOutput;

// A fresh script engine per test; every test must leave the stack empty.
class LuaStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = LuaEngine::getInstance();
        stack = engine->getLuaStack();
        L = stack->getLuaState();
    }

    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), 0) << "the test left values on the Lua stack";
        LuaEngine::destroyInstance();
    }

    // Pushes the function that the Lua expression evaluates to.
    void pushLuaFunction(const std::string& expression) {
        ASSERT_EQ(luaL_dostring(L, ("return " + expression).c_str()), 0) << lua_tostring(L, -1);
        ASSERT_TRUE(lua_isfunction(L, -1));
    }

    // Runs a chunk that returns one string and gives that string.
    std::string evalString(const std::string& code) {
        if (luaL_dostring(L, code.c_str()) != 0) ADD_FAILURE() << lua_tostring(L, -1);
        const char* text = lua_tostring(L, -1);
        std::string result = text ? text : "<not a string>";
        lua_settop(L, 0);
        return result;
    }

    LuaEngine* engine = nullptr;
    LuaStack* stack = nullptr;
    lua_State* L = nullptr;
};

// ---- Pushing values ----------------------------------------------------------

struct PushCase {
    const char* name;
    std::function<void(LuaStack&)> push;
    int type;
    std::string bytes; // the value as Lua's tostring gives it
};

class LuaStackPushTest : public LuaStackTest, public ::testing::WithParamInterface<PushCase> {};

// Each push helper adds exactly one value of the expected type and content.
TEST_P(LuaStackPushTest, PushesOneValue) {
    const PushCase& c = GetParam();
    c.push(*stack);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_type(L, 1), c.type) << lua_typename(L, lua_type(L, 1));
    lua_getglobal(L, "tostring");
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    EXPECT_EQ(std::string(text, length), c.bytes);
    stack->clean();
}

const PushCase kPushCases[] = {
    {"Int", [](LuaStack& s) { s.pushInt(-42); }, LUA_TNUMBER, "-42"},
    {"Float", [](LuaStack& s) { s.pushFloat(2.5f); }, LUA_TNUMBER, "2.5"},
    {"True", [](LuaStack& s) { s.pushBoolean(true); }, LUA_TBOOLEAN, "true"},
    {"False", [](LuaStack& s) { s.pushBoolean(false); }, LUA_TBOOLEAN, "false"},
    {"Text", [](LuaStack& s) { s.pushString("hello"); }, LUA_TSTRING, "hello"},
    {"NullText", [](LuaStack& s) { s.pushString(nullptr); }, LUA_TNIL, "nil"},
    {"EmptyText", [](LuaStack& s) { s.pushString(""); }, LUA_TSTRING, ""},
    {"BytesWithNuls", [](LuaStack& s) { s.pushString("a\0b\0", 4); }, LUA_TSTRING,
     std::string("a\0b\0", 4)},
    {"Nil", [](LuaStack& s) { s.pushNil(); }, LUA_TNIL, "nil"},
    {"NullObject", [](LuaStack& s) { s.pushObject(nullptr, "TestSprite"); }, LUA_TNIL, "nil"},
};

INSTANTIATE_TEST_SUITE_P(Values, LuaStackPushTest, ::testing::ValuesIn(kPushCases),
                         [](const ::testing::TestParamInfo<PushCase>& info) {
                             return info.param.name;
                         });

// A native object comes back from its script type unchanged.
TEST_F(LuaStackTest, PushObjectGivesATypedObjectOfTheNativePointer) {
    int sprite = 0;
    tolua_usertype(L, "TestSprite");
    stack->pushObject(&sprite, "TestSprite");
    ASSERT_EQ(lua_gettop(L), 1);
    tolua_Error error;
    EXPECT_TRUE(tolua_isusertype(L, 1, "TestSprite", 0, &error));
    EXPECT_EQ(tolua_tousertype(L, 1, nullptr), &sprite);
    stack->clean();
}

// Every push adds exactly one value, so the stack stays countable for the
// call that follows.
TEST_F(LuaStackTest, PushObjectOfAnUnregisteredTypePushesOneValue) {
    int sprite = 0;
    stack->pushObject(&sprite, "NeverRegistered");
    EXPECT_EQ(lua_gettop(L), 1);
    stack->clean();
}

// ---- Calls -------------------------------------------------------------------

struct ChunkCase {
    const char* name;
    const char* code;
    int result;
};

class LuaStackChunkTest : public LuaStackTest, public ::testing::WithParamInterface<ChunkCase> {};

// executeString gives the chunk's first result as an integer: a number
// truncated, a boolean as 1 or 0, anything else (or nothing) as 0.
TEST_P(LuaStackChunkTest, ExecuteStringGivesTheFirstResultAsInt) {
    const ChunkCase& c = GetParam();
    CapturedOutput out(1);
    EXPECT_EQ(stack->executeString(c.code), c.result);
    EXPECT_EQ(out.text().find("[LUA ERROR]"), std::string::npos) << out.text();
}

// clang-format off
const ChunkCase kChunkCases[] = {
    {"Integer", "return 42", 42},
    {"Negative", "return -7", -7},
    {"Fraction", "return 3.75", 3},
    {"FirstOfSeveral", "return 5, 9", 5},
    {"True", "return true", 1},
    {"False", "return false", 0},
    {"Text", "return 'many'", 0},
    {"Table", "return {}", 0},
    {"Nothing", "local x = 1", 0},
    {"Nil", "return nil", 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Chunks, LuaStackChunkTest, ::testing::ValuesIn(kChunkCases),
                         [](const ::testing::TestParamInfo<ChunkCase>& info) {
                             return info.param.name;
                         });

// The arguments on the stack reach the function in order; the function and
// its arguments are removed.
TEST_F(LuaStackTest, ExecuteFunctionPassesItsArguments) {
    pushLuaFunction("function(a, b, c) return a * 100 + b * 10 + c end");
    stack->pushInt(1);
    stack->pushInt(2);
    stack->pushInt(3);
    EXPECT_EQ(stack->executeFunction(3), 123);
}

// Values below the function are not touched by the call.
TEST_F(LuaStackTest, ExecuteFunctionKeepsWhatLiesBelowIt) {
    stack->pushString("below");
    pushLuaFunction("function(x) return x end");
    stack->pushInt(8);
    EXPECT_EQ(stack->executeFunction(1), 8);
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, 1), "below");
    stack->clean();
}

// A failing call gives 0, logs "[LUA ERROR]" with the message and a
// traceback naming the failing function, and leaves the stack balanced.
TEST_F(LuaStackTest, ExecuteFunctionLogsAFailureWithItsTraceback) {
    ASSERT_EQ(luaL_dostring(L, "function failDeep(n) error('boom ' .. n) end\n"
                               "function callFail(n) failDeep(n) end"),
              0);
    lua_getglobal(L, "callFail");
    stack->pushInt(7);
    CapturedOutput out(1);
    EXPECT_EQ(stack->executeFunction(1), 0);
    std::string log = out.text();
    EXPECT_NE(log.find("[LUA ERROR] "), std::string::npos) << log;
    EXPECT_NE(log.find("boom 7"), std::string::npos) << log;
    EXPECT_NE(log.find("stack traceback:"), std::string::npos) << log;
    EXPECT_NE(log.find("failDeep"), std::string::npos) << log;
}

// Failures that are not a runtime error of a function: an error value that
// is not a string, a value that is not a function, a chunk that does not
// compile. Each gives 0 and one "[LUA ERROR]" line.
TEST_F(LuaStackTest, OtherFailuresGiveZeroAndLogALuaError) {
    const struct {
        const char* name;
        std::function<int()> run;
        const char* logged;
    } kCases[] = {
        {"error object is a table",
         [&] {
             pushLuaFunction("function() error({}) end");
             return stack->executeFunction(0);
         },
         "(error object is not a string)"},
        {"not a function",
         [&] {
             stack->pushInt(3);
             stack->pushInt(4);
             return stack->executeFunction(1);
         },
         "is not a function"},
        {"syntax error", [&] { return stack->executeString("return = 1"); }, "[string"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CapturedOutput out(1);
        EXPECT_EQ(c.run(), 0);
        std::string log = out.text();
        EXPECT_EQ(log.rfind("[LUA ERROR] ", 0), 0u) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_EQ(lua_gettop(L), 0);
    }
}

// ---- Handler registry --------------------------------------------------------

// Ids count up from 1 in a fresh state; each id runs its own function.
TEST_F(LuaStackTest, StoredHandlersGetDistinctIdsFromOne) {
    std::vector<int> ids;
    for (int i = 1; i <= 3; ++i) {
        pushLuaFunction("function() return " + std::to_string(i * 11) + " end");
        ids.push_back(LuaHandlerRegistry::store(L, -1));
        lua_pop(L, 1);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stack->executeFunctionByHandler(ids[i], 0), (i + 1) * 11);
}

// Only functions are stored; the stack is left as it was either way, and a
// negative index counts from the top.
TEST_F(LuaStackTest, StoreTakesOnlyFunctions) {
    const char* kNotFunctions[] = {"return 1", "return nil", "return {}", "return 'f'"};
    for (const char* code : kNotFunctions) {
        ASSERT_EQ(luaL_dostring(L, code), 0);
        EXPECT_EQ(LuaHandlerRegistry::store(L, -1), 0) << code;
        EXPECT_EQ(lua_gettop(L), 1) << code;
        lua_settop(L, 0);
    }
    pushLuaFunction("function(x) return x + 1 end");
    stack->pushInt(0);
    int id = LuaHandlerRegistry::store(L, -2);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(lua_gettop(L), 2);
    stack->clean();
    stack->pushInt(41);
    EXPECT_EQ(stack->executeFunctionByHandler(id, 1), 42);
}

// A removed or unknown handler runs nothing, gives 0 and drops the arguments.
TEST_F(LuaStackTest, RemovedOrUnknownHandlerDropsTheArguments) {
    ASSERT_EQ(luaL_dostring(L, "calls = 0"), 0);
    pushLuaFunction("function() calls = calls + 1 return 1 end");
    int id = LuaHandlerRegistry::store(L, -1);
    lua_pop(L, 1);
    LuaHandlerRegistry::remove(L, id);
    for (int handler : {id, 0, 99}) {
        stack->pushInt(1);
        stack->pushString("two");
        EXPECT_EQ(stack->executeFunctionByHandler(handler, 2), 0) << handler;
        EXPECT_EQ(lua_gettop(L), 0) << handler;
        EXPECT_FALSE(LuaHandlerRegistry::push(L, handler));
        EXPECT_EQ(lua_gettop(L), 0) << handler;
    }
    EXPECT_EQ(stack->executeString("return calls"), 0);
}

// The registry keeps a stored function alive after the script drops every
// reference to it and collects garbage.
TEST_F(LuaStackTest, StoredHandlerSurvivesGarbageCollection) {
    ASSERT_EQ(luaL_dostring(L, "local n = 7\n"
                               "handler = function() return n end\n"
                               "probe = setmetatable({}, {__mode = 'v'})\n"
                               "probe[1] = handler"),
              0);
    lua_getglobal(L, "handler");
    int id = LuaHandlerRegistry::store(L, -1);
    lua_pop(L, 1);
    EXPECT_EQ(stack->executeString("handler = nil collectgarbage('collect') "
                                   "return probe[1] ~= nil"),
              1);
    EXPECT_EQ(stack->executeFunctionByHandler(id, 0), 7);

    // Once removed it is no longer held.
    LuaHandlerRegistry::remove(L, id);
    EXPECT_EQ(stack->executeString("collectgarbage('collect') return probe[1] == nil"), 1);
}

// ---- Script assertions -------------------------------------------------------

struct RecordedAssert {
    std::string message;
    bool fileNameNull;
};
std::vector<RecordedAssert> g_recordedAsserts;

void recordAssert(const char* message, const char* fileName) {
    g_recordedAsserts.push_back({message ? message : "<null>", fileName == nullptr});
}

// The eng library registered in the fresh state, failed assertions recorded;
// the director and the file utilities the library reaches end with the test.
class LuaBindingsTest : public LuaStackTest {
protected:
    void SetUp() override {
        LuaStackTest::SetUp();
        g_recordedAsserts.clear();
        engine->setErrorRecorder(recordAssert);
        eng::registerEngineExtensions(L);
        eng::registerEngineManualBindings(L);
    }

    void TearDown() override {
        LuaStackTest::TearDown();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
        eng::FileUtils::destroyInstance();
    }
};

// With no script running, handleAssert returns without recording.
TEST_F(LuaBindingsTest, OutsideAScriptHandleAssertJustReturns) {
    engine->handleAssert("not in a script");
    EXPECT_TRUE(g_recordedAsserts.empty());
}

struct ScriptAssertCase {
    const char* name;
    const char* call;
    const char* message; // null: the assertion holds
};

class LuaScriptAssertTest : public LuaBindingsTest,
                            public ::testing::WithParamInterface<ScriptAssertCase> {};

// A failing eng.assert records the message once (null file name) and raises
// "ASSERT FAILED ON LUA EXECUTE: <message>", so the script stops there; a
// holding one does nothing.
TEST_P(LuaScriptAssertTest, FailingAssertRecordsAndRaises) {
    const ScriptAssertCase& c = GetParam();
    std::string error = evalString(std::string("reached = false\n"
                                               "local ok, err = pcall(function()\n") +
                                   c.call +
                                   "\n reached = true end)\n"
                                   "return ok and 'ok' or tostring(err)");
    lua_getglobal(L, "reached");
    bool reached = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (!c.message) {
        EXPECT_EQ(error, "ok");
        EXPECT_TRUE(reached);
        EXPECT_TRUE(g_recordedAsserts.empty());
        return;
    }
    EXPECT_NE(error.find(std::string("ASSERT FAILED ON LUA EXECUTE: ") + c.message),
              std::string::npos)
        << error;
    EXPECT_FALSE(reached);
    ASSERT_EQ(g_recordedAsserts.size(), 1u);
    EXPECT_EQ(g_recordedAsserts[0].message, c.message);
    EXPECT_TRUE(g_recordedAsserts[0].fileNameNull);
}

const ScriptAssertCase kScriptAssertCases[] = {
    {"False", "eng.assert(false, 'hero must have a name')", "hero must have a name"},
    {"Nil", "eng.assert(nil, 'no hero')", "no hero"},
    {"NoMessage", "eng.assert(false)", "assertion failed!"},
    {"True", "eng.assert(true, 'fine')", nullptr},
    {"Truthy", "eng.assert(0, 'zero is true')", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Conditions, LuaScriptAssertTest, ::testing::ValuesIn(kScriptAssertCases),
                         [](const ::testing::TestParamInfo<ScriptAssertCase>& info) {
                             return info.param.name;
                         });

// The failed assertion reaches executeString's caller as a logged script error.
TEST_F(LuaBindingsTest, FailingAssertIsLoggedByTheCallingExecute) {
    CapturedOutput out(1);
    EXPECT_EQ(stack->executeString("eng.assert(false, 'broken rule') return 5"), 0);
    std::string log = out.text();
    EXPECT_NE(log.find("[LUA ERROR] "), std::string::npos) << log;
    EXPECT_NE(log.find("ASSERT FAILED ON LUA EXECUTE: broken rule"), std::string::npos) << log;
    EXPECT_EQ(g_recordedAsserts.size(), 1u);
}

// A long message reaches the recorder whole, where the error log's own
// record limit applies; the script error repeats at most 1023 bytes of it,
// cut before a whole UTF-8 character.
TEST_F(LuaBindingsTest, LongAssertMessagesReachTheRecorderWhole) {
    const std::string prefix = "ASSERT FAILED ON LUA EXECUTE: ";
    for (const char* character : {"x", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(character);
        std::string message;
        while (message.size() < 3000)
            message += character;
        lua_pushstring(L, message.c_str());
        lua_setglobal(L, "long_message");
        g_recordedAsserts.clear();

        std::string error =
            evalString("local ok, err = pcall(eng.assert, false, long_message) return err");
        ASSERT_EQ(g_recordedAsserts.size(), 1u);
        EXPECT_EQ(g_recordedAsserts[0].message, message);
        ASSERT_EQ(error.compare(0, prefix.size(), prefix), 0) << error;
        std::string repeated = error.substr(prefix.size());
        EXPECT_LE(repeated.size(), 1023u);
        EXPECT_GT(repeated.size(), 1023u - strlen(character));
        EXPECT_EQ(repeated.size() % strlen(character), 0u);
        EXPECT_EQ(repeated, message.substr(0, repeated.size()));
    }
}

int nativeBindingWithAssert(lua_State*) {
    ENG_ASSERT(false, "native rule broken");
    return 0;
}

// An engine assertion failing in native code that a script called goes to
// the installed script engine, which records it and raises the script error.
TEST_F(LuaBindingsTest, EngineAssertionInANativeBindingBecomesAScriptError) {
    eng::ScriptEngineManager::setScriptEngine(engine);
    EXPECT_EQ(eng::ScriptEngineManager::getScriptEngine(), engine);
    lua_register(L, "nativeCheck", nativeBindingWithAssert);
    std::string error;
    {
        CapturedOutput out(1);
        error = evalString("local ok, err = pcall(nativeCheck) return tostring(err)");
        EXPECT_NE(out.text().find("Assert failed: native rule broken"), std::string::npos);
    }
    EXPECT_NE(error.find("ASSERT FAILED ON LUA EXECUTE: native rule broken"), std::string::npos)
        << error;
    ASSERT_EQ(g_recordedAsserts.size(), 1u);
    EXPECT_EQ(g_recordedAsserts[0].message, "native rule broken");
}

// Closing the engine uninstalls it, so assertions no longer reach it.
TEST_F(LuaBindingsTest, ClosingTheEngineUninstallsIt) {
    eng::ScriptEngineManager::setScriptEngine(engine);
    LuaEngine::destroyInstance();
    EXPECT_EQ(eng::ScriptEngineManager::getScriptEngine(), nullptr);
    SetUp(); // the stack guard checks a live state
}

// A failing eng.assert inside a coroutine fails the resume of the coroutine
// it runs in, however that coroutine was entered.
TEST_F(LuaBindingsTest, FailingAssertInsideACoroutineFailsItsResume) {
    const char* kCases[] = {
        // coroutine.resume
        "local co = coroutine.create(function() eng.assert(false, 'in coroutine') end)\n"
        "local ok, err = coroutine.resume(co)\n"
        "return tostring(ok) .. ' ' .. tostring(err)",
        // a function made by coroutine.wrap
        "local f = coroutine.wrap(function() eng.assert(false, 'in coroutine') end)\n"
        "local ok, err = pcall(f)\n"
        "return tostring(ok) .. ' ' .. tostring(err)",
        // a coroutine resumed from inside another one
        "local outer = coroutine.create(function()\n"
        "  local inner = coroutine.create(function() eng.assert(false, 'in coroutine') end)\n"
        "  local ok, err = coroutine.resume(inner)\n"
        "  coroutine.yield(tostring(ok) .. ' ' .. tostring(err))\n"
        "end)\n"
        "local _, text = coroutine.resume(outer)\n"
        "return text",
    };
    for (const char* script : kCases) {
        g_recordedAsserts.clear();
        std::string result = evalString(script);
        EXPECT_EQ(result.rfind("false ", 0), 0u) << script << "\n-> " << result;
        EXPECT_NE(result.find("ASSERT FAILED ON LUA EXECUTE: in coroutine"), std::string::npos)
            << script << "\n-> " << result;
        EXPECT_EQ(g_recordedAsserts.size(), 1u) << script;
    }
}

// With no script running, a failed engine assertion still ends the process.
TEST_F(LuaBindingsTest, EngineAssertionOutsideAScriptAborts) {
    eng::ScriptEngineManager::setScriptEngine(engine);
    EXPECT_DEATH(ENG_ASSERT(1 + 1 == 3, "arithmetic broke"), "");
    EXPECT_TRUE(g_recordedAsserts.empty());
}

// ---- The eng library ---------------------------------------------------------

// eng.dispatchCustomEvent raises the named event on the director's dispatcher.
TEST_F(LuaBindingsTest, DispatchCustomEventReachesTheDirectorsListeners) {
    std::vector<std::string> heard;
    eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "level_done",
        [&heard](eng::EventCustom* event) { heard.push_back(event->getEventName()); });
    EXPECT_EQ(stack->executeString("eng.dispatchCustomEvent('level_done') return 1"), 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"level_done"}));

    // Like every kit-made binding: a wrong count is logged, nothing is raised.
    CapturedOutput out(1);
    EXPECT_EQ(stack->executeString("eng.dispatchCustomEvent() return 1"), 1);
    EXPECT_NE(
        out.text().find("dispatchCustomEvent has wrong number of arguments: 0, was expecting 1"),
        std::string::npos)
        << out.text();
    EXPECT_EQ(heard.size(), 1u);
}

// eng.getWritablePath gives FileUtils' writable directory.
TEST_F(LuaBindingsTest, GetWritablePathMatchesFileUtils) {
    mobrel_test::TempDir dir;
    ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(dir.path() + "save"));
    lua_pushstring(L, eng::FileUtils::getInstance()->getWritablePath().c_str());
    lua_setglobal(L, "expected");
    EXPECT_EQ(evalString("return eng.getWritablePath()"), dir.path() + "save/");
    EXPECT_EQ(stack->executeString("return eng.getWritablePath() == expected"), 1);
}

} // namespace
