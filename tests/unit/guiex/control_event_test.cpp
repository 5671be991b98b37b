// Control events forwarded through CUISystem with the one control sound,
// driven from scripts as the game does.
#include "Classes/guiEX/CUISystem.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/CallFunManager.h"
#include "Classes/guiEX/ControlRadio.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "tests/support/CapturedOutput.h"
#include "tests/unit/guiex/WidgetTesting.h"

namespace {

using eng::Control;
using mobrel_test::plainScale9;

// Script functions record what happened through note, and each test compares the joined record,
// which checks the order of the calls as well as their number.
class ControlEventTest : public mobrel_test::WidgetFrameTest {
protected:
    void SetUp() override {
        WidgetFrameTest::SetUp();
        if (IsSkipped()) return;
        openScripts();
        runLua("calls = {} function note(text) calls[#calls + 1] = text end "
               "function joined() return table.concat(calls, ' ') end");
    }

    void TearDown() override {
        // CUISystem is a singleton, so a sound left registered would carry over into the next
        // test. A skipped test never got as far as registering one.
        if (!IsSkipped()) CUISystem::getInstance()->unregistControlSoundEffect();
        WidgetFrameTest::TearDown();
    }

    std::string calls() {
        runLua("seen = joined()");
        return luaGlobal("seen");
    }

    lua_State* state() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }
};

TEST_F(ControlEventTest, TheSoundPlaysWithTheControlBeforeItsHandlerGetsTheEvent) {
    ControlRadio* radio = ControlRadio::create(plainScale9({255, 0, 0, 255}, 10, 10),
                                               plainScale9({0, 255, 0, 255}, 40, 40));
    radio->setPosition(50, 50);
    m_scene->addChild(radio);
    // The sound function notes the tag, so sound:7 shows that it was given the control that sent
    // the event.
    radio->setTag(7);
    runLua(R"(
        sound = CallFunManager:setFunction(function(node) note('sound:' .. node:getTag()) end)
        CUISystem:registControlSoundEffect(sound)
    )");
    // The node's script handler, as scripts set it on any node.
    lua_State* L = state();
    runLua("handler = function(event) note('event:' .. tostring(event)) end");
    lua_getglobal(L, "handler");
    // store takes the function at the top of the stack and leaves it there; the pop below balances
    // lua_getglobal.
    int handler = eng::LuaHandlerRegistry::store(L, -1);
    lua_pop(L, 1);
    radio->registerScriptHandler(handler);
    // Forwarded as a target of the control's events would forward them.
    radio->addTargetWithActionForControlEvents(
        nullptr,
        [](Control* sender, int event) {
            // The sender is passed on unchanged: CUISystem plays the sound with it, then runs the
            // script handler set on that same node.
            CUISystem::getInstance()->onHandleControlEvent(sender, event);
        },
        Control::kEventTouchUpInside | Control::kEventTouchDown);
    m_frame.step();
    tap(50, 50);
    // A tap gives two events, touch down (1) and touch up inside (32), and each brings its own
    // sound first.
    EXPECT_EQ(calls(), "sound:7 event:1 sound:7 event:32");
    radio->unregisterScriptHandler();
}

TEST_F(ControlEventTest, ScriptsForwardEventsThemselves) {
    runLua(R"(
        sound = CallFunManager:setFunction(function(node) note('sound') end)
        CUISystem:registControlSoundEffect(sound)
        local system = CUISystem:new()
        local quiet = eng.Control:create()
        system:onHandleControlEvent(quiet, 32) -- no node handler: no sound, no call
        note('|')
        local layer = eng.Layer:create()
        layer:registerScriptHandler(function(event) note('handler:' .. tostring(event)) end)
        system:onHandleControlEvent(layer, 256)
        system:onHandleControlEvent(nil, 256)
        system:onHandleMenuEvent(layer)
        system:onPlaySoundEffect(layer)
    )");
    // Nothing precedes the mark, so the control without a handler stayed silent. Event 256 gives
    // the sound and then the handler, the nil sender and the menu event add nothing, and the last
    // sound is from onPlaySoundEffect.
    EXPECT_EQ(calls(), "| sound handler:256 sound");
}

TEST_F(ControlEventTest, ASecondSoundReleasesTheFirst) {
    // setFunction returns an index, while the engine's registry knows the function by its handler
    // id, which getFunction looks up. The id is kept in a global because the C++ side checks it
    // against the registry.
    runLua(R"(
        first = CallFunManager:setFunction(function() note('first') end)
        second = CallFunManager:setFunction(function() note('second') end)
        firstHandler = CallFunManager:getFunction(first)
        CUISystem:registControlSoundEffect(first)
        CUISystem:registControlSoundEffect(first) -- the same again stays installed
    )");
    int firstHandler = std::stoi(luaGlobal("firstHandler"));
    EXPECT_EQ(CUISystem::getInstance()->getControlSoundEffect(), firstHandler);
    lua_State* L = state();
    // push succeeds only while the id is still stored, so it serves as the test for a live
    // function. On success it leaves the function on the stack, hence the pop.
    ASSERT_TRUE(eng::LuaHandlerRegistry::push(L, firstHandler));
    lua_pop(L, 1);

    runLua("CUISystem:registControlSoundEffect(second)");
    // Installing a different sound drops the previous function from the registry, so its id must
    // not be used after this.
    EXPECT_FALSE(eng::LuaHandlerRegistry::push(L, firstHandler)) << "released from the engine";
    runLua("CUISystem:new():onPlaySoundEffect(eng.Layer:create())");
    EXPECT_EQ(calls(), "second");

    runLua("CUISystem:new():unregistControlSoundEffect() "
           "CUISystem:new():onPlaySoundEffect(eng.Layer:create())");
    // 0 stands for no sound installed.
    EXPECT_EQ(CUISystem::getInstance()->getControlSoundEffect(), 0);
    EXPECT_EQ(calls(), "second") << "no sound once unregistered";
}

// A failing sound is reported as any failed script call and does not keep
// the event from its handler.
TEST_F(ControlEventTest, AFailingSoundIsReportedAndTheEventGoesOn) {
    // The layer is global and retained because a later script chunk uses it; the release at the
    // end of the test pairs with the retain.
    runLua(R"(
        CUISystem:registControlSoundEffect(CallFunManager:setFunction(function()
            error('no sound on purpose')
        end))
        layer = eng.Layer:create()
        layer:retain()
        layer:registerScriptHandler(function(event) note('handler:' .. tostring(event)) end)
    )");
    std::string out;
    {
        // The text is copied out before the capture ends with the block, so the checks below print
        // to the normal output.
        mobrel_test::CapturedOutput captured(1);
        runLua("CUISystem:new():onHandleControlEvent(layer, 32)");
        out = captured.text();
    }
    EXPECT_NE(out.find("error running function:"), std::string::npos) << out;
    EXPECT_NE(out.find("no sound on purpose"), std::string::npos) << out;
    EXPECT_EQ(calls(), "handler:32");
    runLua("layer:release()");
}

// registControlEventHandler is the engine's per-event registration: the
// control runs the handler with itself and the event.
TEST_F(ControlEventTest, RegisteredEventHandlersRunForTheirEvents) {
    // The handler is registered for touch up inside alone, so of the two events sent, 1 + 32, only
    // 32 reaches it. Comparing sender with button in the script shows that the control itself is
    // passed.
    runLua(R"(
        button = eng.Control:create()
        button:setContentSize({width = 40, height = 40})
        button:setPosition(50, 50)
        handler = CallFunManager:getFunction(CallFunManager:setFunction(function(sender, event)
            note((sender == button and 'button:' or 'other:') .. event)
        end))
        CUISystem:registControlEventHandler(button, handler, eng.Control.EVENT_TOUCH_UP_INSIDE)
        CUISystem:registControlEventHandler(nil, handler, 32) -- nothing for no control
        button:sendActionsForControlEvents(1 + 32)
    )");
    EXPECT_EQ(calls(), "button:32");
}

// One function's id handed to two controls: the first going away leaves the
// second its handler (and the script its function).
TEST_F(ControlEventTest, ControlsSharingAHandlerKeepItEach) {
    // first is neither retained nor given a parent, so the autorelease pool holds its last
    // reference; second is retained to outlive the pool.
    runLua(R"(
        index = CallFunManager:setFunction(function(sender, event) note('shared:' .. event) end)
        local handler = CallFunManager:getFunction(index)
        first = eng.Control:create() -- gone when the pool drains, with its handler
        second = eng.Control:create()
        second:retain()
        CUISystem:registControlEventHandler(first, handler, 32)
        CUISystem:registControlEventHandler(second, handler, 32)
        CUISystem:registControlEventHandler(second, 999999, 64) -- unknown: nothing
    )");
    // Clearing the pool here destroys first together with its registration, before second is made
    // to send its events.
    eng::AutoreleasePool::getInstance()->clear();
    // Event 64 was registered with an unknown handler, so sending 32 + 64 records one call. The
    // release then ends second and its registration too.
    runLua("second:sendActionsForControlEvents(32 + 64) second:release()");
    EXPECT_EQ(calls(), "shared:32");
    int handler = CallFunManager::getFunction(std::stoi(luaGlobal("index")));
    lua_State* L = state();
    // Both controls are gone by now and the id can still be pushed: a control that goes away does
    // not take the CallFunManager function with it.
    EXPECT_TRUE(eng::LuaHandlerRegistry::push(L, handler)) << "the script's function stays";
    lua_pop(L, 1);
}

TEST_F(ControlEventTest, ArmatureHooksAreAcceptedWithoutEffect) {
    // The comparison is made in Lua and turned into text, since the C++ side reads globals as
    // strings. It shows that new gives the existing object again instead of a second one.
    runLua(R"(
        local armatures = CArmatureSystem:new()
        local node = eng.Node:create()
        CArmatureSystem:registMovementEventHandler(node, 3)
        CArmatureSystem:registFrameEventHandler(node, 4)
        CArmatureSystem:unregistMovementEventHandler(node)
        CArmatureSystem:unregistFrameEventHandler(node)
        armatures:onHandleMovementEvent(node, 1, 'walk')
        armatures:onHandleFrameEvent(node, 'hit', 0, 5)
        same = tostring(CArmatureSystem:new() == armatures)
    )");
    EXPECT_EQ(luaGlobal("same"), "true");
    EXPECT_EQ(calls(), "");
}

} // namespace
