/*
 * Drives a position watch through real frames: a layer sits in a container, the container is
 * moved, and the layer's check calls a Lua function when the watched coordinate enters another
 * slot between the registered boundaries. The function is known by its CallFunManager index, which
 * a script leaves in a Lua global and the test reads back as text. Calls are appended to a Lua
 * list, so a test compares the whole history as one string.
 */
#include "Classes/guiEX/CheckMoveLayer.h"

#include <gtest/gtest.h>

#include "tests/unit/guiex/WidgetTesting.h"

namespace {

class CheckMoveTest : public mobrel_test::WidgetFrameTest {
protected:
    void SetUp() override {
        WidgetFrameTest::SetUp();
        if (IsSkipped()) return;
        openScripts();
        runLua("crossings = {} "
               "watch = CallFunManager:setFunction(function(x, y) "
               "crossings[#crossings + 1] = x .. ',' .. y end) "
               "function joined() return table.concat(crossings, ' ') end");
        m_container = eng::Node::create();
        m_scene->addChild(m_container);
        m_layer = CheckMoveLayer::create();
        m_layer->setContentSize({10, 10});
        m_container->addChild(m_layer);
    }

    // luaGlobal gives text, so the index is parsed back to an int; stoi throws if the global does
    // not hold a number.
    int watchIndex() { return std::stoi(luaGlobal("watch")); }

    std::string crossings() {
        runLua("seen = joined()");
        return luaGlobal("seen");
    }

    // Moves the container and lets the layer's check run.
    void moveTo(float x, float y) {
        m_container->setPosition(x, y);
        m_frame.step(0.02f);
    }

    eng::Node* m_container = nullptr;
    CheckMoveLayer* m_layer = nullptr;
};

TEST_F(CheckMoveTest, SlotsOfThePositionOnTheWatchedAxis) {
    m_layer->RegistXRect({100, 200}, watchIndex());
    struct Case {
        float x;
        int slot;
    };
    // Slots are half-open: with {100, 200}, 100 itself is in slot 1 and 200 in slot 2. At the
    // outer limits, -16777215 still counts as slot 0 while 16777215 is already outside, and
    // outside gives -1.
    const Case cases[] = {{50, 0}, {100, 1},    {150, 1},       {200, 2},        {16777215, -1},
                          {-3, 0}, {199.9f, 1}, {-16777215, 0}, {-16777216, -1}, {3e10f, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(m_layer->checkindex({c.x, 0}), c.slot) << c.x;

    m_layer->RegistYRect({100, 200}, watchIndex());
    EXPECT_FALSE(m_layer->isWatchingX());
    EXPECT_EQ(m_layer->checkindex({150, 50}), 0) << "y is watched now";

    m_layer->RegistXRect({}, watchIndex());
    EXPECT_EQ(m_layer->checkindex({123456, 0}), 0) << "two sentinels: every ordinary position";
    m_layer->reset();
    EXPECT_EQ(m_layer->checkindex({50, 0}), -1) << "nothing registered";
}

TEST_F(CheckMoveTest, CrossingABoundaryCallsTheHandlerOnceEachWay) {
    m_layer->RegistXRect({30}, watchIndex());
    EXPECT_EQ(m_layer->getCurrentSlot(), 0) << "the slot of where it is now";
    moveTo(10, 0);
    moveTo(20, 0);
    EXPECT_EQ(crossings(), "") << "moving within a slot calls nothing";
    // The handler gets whole numbers with the fraction cut off: 31.5 and 7.8 arrive as 31 and 7.
    moveTo(31.5f, 7.8f);
    EXPECT_EQ(crossings(), "31,7");
    moveTo(40, 7);
    moveTo(29, 0);
    EXPECT_EQ(crossings(), "31,7 29,0") << "back across: once more";
}

TEST_F(CheckMoveTest, TheYAxisWorksTheSame) {
    m_layer->RegistYRect({50, 60}, watchIndex());
    moveTo(0, 55);
    moveTo(0, 70);
    moveTo(0, 70);
    EXPECT_EQ(crossings(), "0,55 0,70");
}

TEST_F(CheckMoveTest, AWatchOffTheScreenIsQuiet) {
    m_layer->RegistXRect({30}, watchIndex());
    // The extra reference keeps the layer alive after it leaves its parent, so loop can still be
    // called on it.
    m_layer->retain();
    m_layer->removeFromParent();
    m_container->setPosition(40, 0);
    m_frame.step(0.02f);
    m_layer->loop(0.02f); // run by hand: no parent, nothing to watch
    EXPECT_EQ(crossings(), "");
    m_layer->release();
}

// The handler takes the watch off the screen in the middle of its own check.
TEST_F(CheckMoveTest, AHandlerMayRemoveItsOwnWatch) {
    runLua("removing = CallFunManager:setFunction(function(x, y) "
           "crossings[#crossings + 1] = 'removed' layer:removeFromParent() end)");
    m_layer->RegistXRect({30}, std::stoi(luaGlobal("removing")));
    // The handler looks up the global layer when it runs, so setting it after the registration is
    // enough, as long as it comes before the move.
    runLua("layer = eng.Director.getRunningScene():getChildren()[1]:getChildren()[1]");
    moveTo(40, 0);
    m_frame.step(0.02f);
    EXPECT_EQ(crossings(), "removed");
    EXPECT_EQ(m_container->getChildrenCount(), 0u);
}

// Index 999 has no function behind it. x = 40 lies in slot 1, yet the current slot stays 0.
TEST_F(CheckMoveTest, WithoutAHandlerTheSlotIsNotFollowed) {
    m_layer->RegistXRect({30}, 999);
    moveTo(40, 0);
    EXPECT_EQ(m_layer->getCurrentSlot(), 0);
}

} // namespace
