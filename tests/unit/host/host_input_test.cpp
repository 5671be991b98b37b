/*
 * Drives the host's input queue from both of its feeders, Lua calls to host.touch and host.key and
 * the lines of an input file, and checks what event listeners receive. Either way the input waits
 * in host.input() until deliver() sends it to the listeners, which note each event as a line of
 * text in seen. A test therefore queues, delivers, compares seen, and clears it before another
 * round. The error tests check the messages for refused calls and bad lines.
 */
#include "host/HostInput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "host/HostScriptTable.h"
#include "host/InputScript.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Director;
using eng::Event;
using eng::EventKeyboard;
using eng::Touch;

// The host's input queue on a real director and view: a frame of 300 x 200
// pixels shows a design area of 600 x 100 points, so a touch only lands
// where it was asked for when both conversions (design to screen pixels in
// the host, screen pixels to design in the director) are right.
class HostInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::GLView* view = eng::GLView::create("host input test", 300, 200);
        // Without a GL context the test is skipped, but googletest still calls TearDown, which
        // thus has to work when nothing below this line ran.
        if (!view) GTEST_SKIP() << "no GL context";
        // ExactFit scales each axis by itself: 300 / 600 = 0.5 pixels a point across and 200 / 100
        // = 2 upwards. The point (100, 20) is then 50 by 40 pixels from the design origin, so a
        // missed or swapped factor shows.
        view->setDesignResolutionSize(600, 100, eng::ResolutionPolicy::ExactFit);
        director()->setOpenGLView(view);
        view->release();
        host.install();
        L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
        listen();
    }
    void TearDown() override {
        // The director and its listeners go while the fixture still exists, since the callbacks
        // hold this. The pool comes last, to let go of whatever the two teardowns above
        // autoreleased.
        eng::LuaEngine::destroyInstance();
        Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    static Director* director() { return Director::getInstance(); }

    void listen() {
        auto* touches = eng::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* touch, Event*) {
            // The true returned below claims the touch, so that its later phases come to this
            // listener as well.
            record("began", touch);
            return true;
        };
        touches->onTouchMoved = [this](Touch* touch, Event*) { record("moved", touch); };
        touches->onTouchEnded = [this](Touch* touch, Event*) { record("ended", touch); };
        touches->onTouchCancelled = [this](Touch* touch, Event*) { record("cancelled", touch); };
        // A fixed priority ties the listener to no node, so the tests need no running scene.
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = eng::EventListenerKeyboard::create();
        // Any code but KEY_BACK reads as menu, which is enough for the two names host.key takes.
        // The key callbacks copy this lambda because they outlive listen().
        auto keyName = [](EventKeyboard::KeyCode code) {
            return code == EventKeyboard::KeyCode::KEY_BACK ? "back" : "menu";
        };
        keys->onKeyPressed = [this, keyName](EventKeyboard::KeyCode code, Event*) {
            seen.push_back(std::string("pressed ") + keyName(code));
        };
        keys->onKeyReleased = [this, keyName](EventKeyboard::KeyCode code, Event*) {
            seen.push_back(std::string("released ") + keyName(code));
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }

    void record(const char* phase, Touch* touch) {
        auto point = [](eng::Vec2 p) {
            // The cast drops the fraction: 450.5 is noted as 450, and a whole point that came back
            // a hair low would read one less.
            return std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y));
        };
        seen.push_back(std::string(phase) + " " + std::to_string(touch->getID()) + " at " +
                       point(touch->getLocation()) + " start " + point(touch->getStartLocation()));
    }

    void run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L, code.c_str()), 0) << lua_tostring(L, -1);
    }

    // The error a script call raises, "" for none.
    std::string errorOf(const std::string& call) {
        // pcall turns a raised error into the chunk's one result, so luaL_dostring itself fails
        // only when the call does not compile.
        std::string code = "local ok, message = pcall(function() " + call +
                           " end) return ok and '' or tostring(message)";
        if (luaL_dostring(L, code.c_str()) != 0) return lua_tostring(L, -1);
        // The text is copied before lua_pop, as Lua may free it once it is off the stack.
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }

    HostScriptTable host;
    lua_State* L = nullptr;
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

// host.touch and host.key queue; the next frame's delivery plays them in
// order at the design points the script gave.
TEST_F(HostInputTest, ScriptTouchesAndKeysReachListenersAtTheNextFrame) {
    // Touch 2 begins while touch 1 is still down, so the start points show that the two are kept
    // apart by ID. One key call gives both a press and a release in the same delivery.
    run("host.touch('began', 1, 100, 20)"
        " host.touch('moved', 1, 450.5, 80)"
        " host.key('back')"
        " host.touch('began', 2, 0, 0)"
        " host.touch('ended', 1, 590, 95)"
        " host.touch('cancelled', 2, 10, 10)"
        " host.key('menu')");
    EXPECT_TRUE(seen.empty()) << "nothing before the next frame";
    host.input().deliver();
    EXPECT_EQ(seen, (Seen{"began 1 at 100,20 start 100,20", "moved 1 at 450,80 start 100,20",
                          "pressed back", "released back", "began 2 at 0,0 start 0,0",
                          "ended 1 at 590,95 start 100,20", "cancelled 2 at 10,10 start 0,0",
                          "pressed menu", "released menu"}));
    seen.clear();
    host.input().deliver();
    EXPECT_TRUE(seen.empty()) << "each queued input is played once";
}

// Wrong arguments are script errors that name what is expected.
TEST_F(HostInputTest, BadArgumentsAreScriptErrors) {
    struct Case {
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"host.touch('tap', 1, 0, 0)", "'\"began\"|\"moved\"|\"ended\"|\"cancelled\"' expected"},
        {"host.touch('began', 'one', 0, 0)", "'integer' expected"},
        {"host.touch('began', 1, 0)", "touch"},
        {"host.touch('began', 1, 0, {})", "'number' expected"},
        {"host.key('home')", "'\"back\"|\"menu\"' expected"},
        {"host.key()", "key"},
    };
    for (const Case& c : cases) {
        // A call that raises nothing gives an empty text, which holds none of the expected words,
        // so it fails here as well.
        std::string error = errorOf(c.call);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.call << " gave: " << error;
    }
    host.input().deliver();
    EXPECT_TRUE(seen.empty()) << "a refused call queues nothing";
}

// An input file plays each line at its frame, in file order within a frame.
TEST_F(HostInputTest, InputFilePlaysEachFrame) {
    mobrel_test::TempDir dir;
    std::string path = dir.file("input.txt");
    // A frame 2 line stands before the frame 1 line, so FRAME decides when a line plays, not its
    // place in the file. The temporary stream closes at the end of this statement, so the file is
    // complete before load reads it.
    std::ofstream(path) << "# a drag over two frames\n"
                           "2 moved 5 300 50\n"
                           "1 began 5 200 50\n"
                           "\n"
                           "2 key menu\n"
                           "3   ended 5 300.0 50\n";
    InputScript script;
    ASSERT_EQ(script.load(path), "");
    std::vector<Seen> frames;
    for (long frame = 1; frame <= 4; ++frame) {
        script.queueFrame(frame, host.input());
        host.input().deliver();
        frames.push_back(seen);
        seen.clear();
    }
    EXPECT_EQ(frames, (std::vector<Seen>{
                          {"began 5 at 200,50 start 200,50"},
                          {"moved 5 at 300,50 start 200,50", "pressed menu", "released menu"},
                          {"ended 5 at 300,50 start 200,50"},
                          {}}));
}

// A bad line is one error naming the file and line; nothing is kept.
TEST_F(HostInputTest, BadInputLinesAreNamed) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // The word nonsense also lacks the other fields, yet the FRAME error is the one reported.
    // 99999999999 is over the 2147483647 that a signed 32-bit integer holds and 1e99 is over the
    // largest float, so both are refused although they are written as numbers.
    const Case cases[] = {
        {"1 began 1 0 0\nnonsense\n", ":2: FRAME must be a whole number from 1"},
        {"0 began 1 0 0\n", ":1: FRAME must be a whole number from 1"},
        {"1 tap 1 0 0\n", ":1: KIND must be 'began', 'moved', 'ended' or 'cancelled'"},
        {"1 began x 0 0\n", ":1: ID must be a whole number"},
        {"1 began 99999999999 0 0\n", ":1: ID must be a whole number"},
        {"1 began 1 0 nan\n", ":1: X and Y must be numbers"},
        {"1 began 1 0 1e99\n", ":1: X and Y must be numbers"},
        {"1 began 1 0\n", ":1: expected 'FRAME KIND ID X Y' or 'FRAME key NAME'"},
        {"1 key home\n", ":1: the key must be 'back' or 'menu'"},
    };
    mobrel_test::TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.file("bad.txt");
        std::ofstream(path) << c.content;
        InputScript script;
        EXPECT_EQ(script.load(path), path + c.expected) << c.content;
    }
    InputScript missing;
    // A file that cannot be read has no line to name, so the reason follows the path directly.
    EXPECT_EQ(missing.load(dir.file("none.txt")), dir.file("none.txt") + ": cannot be read");
}

} // namespace
