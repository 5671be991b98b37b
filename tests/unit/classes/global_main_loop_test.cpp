/*
 * Checks what Global does on the main thread: MainLoop empties the event queue and hands each
 * event to Lua, and custom engine events reach Global through its listeners. The fixture's Lua
 * side records calls, and Calls returns those made since it was last asked. Tests therefore queue
 * or raise something, tick, and compare the recorded calls, the printed log and the Lua stack
 * height. The last tests cover Global's lifetime: Destroy, re-creation and an end after the
 * director's.
 */
#include "Classes/Global.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "tests/support/TempDir.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace {

using mobrel_test::StdoutOf;
using CallList = std::vector<std::string>;

class GlobalMainLoopTest : public mobrel_test::ScriptedGlobalTest {
protected:
    static void Raise(const char* eventName) {
        eng::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName);
    }
};

TEST_F(GlobalMainLoopTest, EmptyQueueCallsNoLua) {
    EXPECT_EQ(StdoutOf([&] { global->MainLoop(0.016f); }), "");
    EXPECT_EQ(Calls(), CallList{});
}

TEST_F(GlobalMainLoopTest, EventsQueuedBeforeATickAreDispatchedInThatTickInOrder) {
    // The mix covers codes with their own function (101, 100), a silent one (12000) and plain ones
    // that go to the script's DequeueEvent, so the order must hold across the different ways of
    // handling.
    const int codes[] = {1000, 101, 1004, 12000, 100, 1005};
    for (int code : codes)
        EXPECT_EQ(global->AddEvent(code, 7), 0);
    // Queuing alone must not run Lua; that waits for the tick.
    EXPECT_EQ(Calls(), CallList{});

    global->MainLoop(0.016f);
    EXPECT_EQ(Calls(), (CallList{"DequeueEvent(1000)", "login_1_new_app", "DequeueEvent(1004)",
                                 "create_exit_dialog", "DequeueEvent(1005)"}));
    // A second tick finds nothing, which shows that the first one removed the events it
    // dispatched.
    global->MainLoop(0.016f);
    EXPECT_EQ(Calls(), CallList{});
    EXPECT_EQ(lua_gettop(L()), 0);
}

// Codes 11000 to 11002 reach no script, while 11003 just past them does. Zero and negative codes
// are passed on like other unlisted ones.
TEST_F(GlobalMainLoopTest, EachCodeHasItsHandling) {
    const struct {
        int code;
        CallList calls;
    } cases[] = {
        {100, {"create_exit_dialog"}},
        {101, {"login_1_new_app"}},
        {10000, {}},
        {10002, {}},
        {11000, {}},
        {11001, {}},
        {11002, {}},
        {12000, {}},
        {11003, {"DequeueEvent(11003)"}},
        {999, {"DequeueEvent(999)"}},
        {0, {"DequeueEvent(0)"}},
        {-1, {"DequeueEvent(-1)"}},
    };
    for (const auto& c : cases) {
        global->AddEvent(c.code, 0);
        global->MainLoop(0.016f);
        EXPECT_EQ(Calls(), c.calls) << c.code;
        EXPECT_EQ(lua_gettop(L()), 0) << c.code;
    }
}

TEST_F(GlobalMainLoopTest, NullEventIsIgnored) {
    global->DequeueEvent(nullptr);
    EXPECT_EQ(Calls(), CallList{});
}

// A raising handler is logged, leaves the stack clean, and the events after
// it still reach the scripts.
TEST_F(GlobalMainLoopTest, FailingScriptDequeueEventIsLoggedAndLaterEventsStillRun) {
    // Wraps the recording handler: code 1004 raises an error before it is recorded, and other
    // codes still go to the original function held in the local.
    Run(R"(
        local record = DequeueEvent
        function DequeueEvent(code)
            if code == 1004 then error('bad event') end
            record(code)
        end)");
    global->AddEvent(1004, 0);
    global->AddEvent(1000, 0);
    std::string log = StdoutOf([&] { global->MainLoop(0.016f); });
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // The rest of the line is Lua's own message.
    EXPECT_EQ(log.rfind("[qvr]DequeueEvent(1004) failed: ", 0), 0u) << log;
    EXPECT_NE(log.find("bad event"), std::string::npos) << log;
    EXPECT_EQ(Calls(), CallList{"DequeueEvent(1000)"});
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(GlobalMainLoopTest, MissingScriptDequeueEventIsLogged) {
    Run("DequeueEvent = nil");
    global->AddEvent(1000, 0);
    std::string log = StdoutOf([&] { global->MainLoop(0.016f); });
    EXPECT_EQ(log.rfind("[qvr]DequeueEvent(1000) failed: ", 0), 0u) << log;
    EXPECT_EQ(lua_gettop(L()), 0);
}

// The limit is exclusive: a tick of exactly 1.0 prints nothing, while 1.5 prints its value with
// six decimals.
TEST_F(GlobalMainLoopTest, LongTicksAreLogged) {
    const struct {
        float dt;
        const char* log;
    } cases[] = {
        {1.5f, "Global::Loop 1.500000\n"},
        {1.0f, ""},
        {0.016f, ""},
        {0.0f, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StdoutOf([&] { global->MainLoop(c.dt); }), c.log) << c.dt;
}

// The listener only queues the request, so the dialog function runs in the following tick and just
// once.
TEST_F(GlobalMainLoopTest, AskExitOpensTheExitDialogOnTheNextTick) {
    Raise("app_ask_exit");
    EXPECT_EQ(Calls(), CallList{});
    global->MainLoop(0.016f);
    EXPECT_EQ(Calls(), CallList{"create_exit_dialog"});
    global->MainLoop(0.016f);
    EXPECT_EQ(Calls(), CallList{});
}

// The delayed stop-loading flag is process-wide, so its whole story runs here.
TEST_F(GlobalMainLoopTest, AppConnectStopsLoadingOnlyOnceAfterDelayStopLoading) {
    auto connect = [] { return StdoutOf([] { Raise("app_connect"); }); };
    // This has to run before DelayStopLoading sets the flag. The next connect uses the flag up, so
    // the one after it is silent again.
    EXPECT_EQ(connect(), "");
    global->DelayStopLoading();
    EXPECT_EQ(connect(), "[qvr] stop loading\n");
    EXPECT_EQ(connect(), "");
}

// Unlike the exit request, this event calls Lua at once, without a tick. Raising it twice shows
// that the log is extended and not overwritten.
TEST_F(GlobalMainLoopTest, WriteLuaCallStackAppendsTheStackToTheErrorLog) {
    Raise("write_lua_callstack");
    EXPECT_EQ(ErrorLog(), "STACK TEXT \n");
    EXPECT_EQ(Calls(), CallList{"_G_GET_CALLSTACK"});
    Raise("write_lua_callstack");
    EXPECT_EQ(ErrorLog(), "STACK TEXT \nSTACK TEXT \n");
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(GlobalMainLoopTest, CallStackThatIsNotTextWritesNothing) {
    Run("function _G_GET_CALLSTACK() return nil end");
    Raise("write_lua_callstack");
    // The file must not even be created, which comparing its text with an empty string would not
    // show.
    EXPECT_FALSE(eng::FileUtils::getInstance()->isFileExist(dir.file("error.log")));
}

// The director's frames run the main loop through the scheduler, with the
// time accumulated since its previous run; after Destroy neither the
// scheduler nor the custom events reach the old object.
TEST_F(GlobalMainLoopTest, DirectorFramesDriveTheMainLoopUntilDestroy) {
    eng::Director* director = eng::Director::getInstance();
    global->AddEvent(1000, 0);
    // The 1.5 second frame is long enough to be logged, so the output shows both that the loop ran
    // and which time it was given.
    EXPECT_EQ(StdoutOf([&] { director->mainLoop(1.5f); }), "Global::Loop 1.500000\n");
    EXPECT_EQ(Calls(), CallList{"DequeueEvent(1000)"});

    Global::Destroy();
    std::string log = StdoutOf([&] {
        Raise("app_ask_exit");
        Raise("app_connect");
        Raise("write_lua_callstack");
        // The same long frame would print a line if the scheduler still called the destroyed
        // object.
        director->mainLoop(1.5f);
    });
    EXPECT_EQ(log, "");
    EXPECT_EQ(Calls(), CallList{});
    EXPECT_EQ(ErrorLog(), "");
}

// Events still queued when Global goes are freed with it (the leak checker
// of the sanitizer build sees it), and a new Global starts with an empty queue.
TEST_F(GlobalMainLoopTest, DestroyWithQueuedEventsStartsTheNextGlobalEmpty) {
    for (int code : {1000, 100, 101})
        global->AddEvent(code, 0);
    Global::Destroy();
    // A repeated Destroy has to be harmless when there is no Global left.
    Global::Destroy();
    // The fixture's pointer still refers to the destroyed object, so it is replaced before use.
    global = sGlobal();
    global->MainLoop(0.016f);
    EXPECT_EQ(Calls(), CallList{});
}

TEST_F(GlobalMainLoopTest, DestroyAfterTheDirectorEndedTouchesNoFreedListener) {
    // Once the pool is empty, destroying the director also frees the listeners, so the Destroy
    // that follows must not use its pointers to them.
    eng::AutoreleasePool::getInstance()->clear(); // the dispatcher holds the only references
    eng::Director::destroyInstance();
    Global::Destroy();
}

TEST_F(GlobalMainLoopTest, GetLuaEngineInstallsTheEngineAsScriptEngine) {
    // Clears the registered engine first, so the last check proves that GetLuaEngine registers it.
    eng::ScriptEngineManager::setScriptEngine(nullptr);
    EXPECT_EQ(global->GetLuaEngine(), eng::LuaEngine::getInstance());
    EXPECT_EQ(eng::ScriptEngineManager::getScriptEngine(), eng::LuaEngine::getInstance());
}

TEST_F(GlobalMainLoopTest, RunLuaRequiresTheModuleOnce) {
    mobrel_test::TempDir scripts;
    eng::FileUtils::createDirectory(scripts.file("publicscript"));
    mobrel_test::writeFile(scripts.file("publicscript/module.lua"), "note('module ran')");
    eng::FileUtils::getInstance()->addSearchPath(scripts.path());
    global->RunLua("publicscript/module");
    // Lua's require caches a loaded module, so the second run adds no note; the null name after it
    // adds none either.
    global->RunLua("publicscript/module");
    global->RunLua(nullptr);
    eng::FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(Calls(), CallList{"module ran"});
    EXPECT_EQ(lua_gettop(L()), 0);
}

} // namespace
