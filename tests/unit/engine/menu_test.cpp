/*
 * Drives menus and layers with raw touch and key input sent to the director, then checks which
 * callbacks ran and in what order. The fixture shows a scene in a small GL frame; the tests add
 * menus or recording layers to it and move one finger over them. Item callbacks and layer hooks
 * append to one shared list of strings, so comparing it with the expected list catches missing,
 * extra and misordered calls alike. Item state such as selection is read between the phases of a
 * touch, before the lift can change it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EventKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "tests/support/GLFrame.h"

namespace {

using eng::Director;
using eng::Event;
using eng::Layer;
using eng::Menu;
using eng::MenuItem;
using eng::Touch;
using Calls = std::vector<std::string>;

constexpr int kWidth = 200;
// The centre, which the touch helpers call (0, 0), is pixel (100, 50).
constexpr int kHeight = 100;

// A layer that writes "name:phase" for each hook and claims when told to.
class RecordingLayer : public Layer {
public:
    // The layer goes to the autorelease pool, so a test must not delete it.
    static RecordingLayer* create(const std::string& name, Calls* calls, bool claims = true) {
        auto* layer = new RecordingLayer(name, calls, claims);
        layer->autorelease();
        return layer;
    }
    // The entry is written before the answer is given, so a layer that declines a touch still
    // leaves "began" but hears no later phase of it.
    bool onTouchBegan(Touch*, Event*) override {
        record("began");
        return m_claims;
    }
    void onTouchMoved(Touch*, Event*) override { record("moved"); }
    void onTouchEnded(Touch*, Event*) override { record("ended"); }
    void onTouchCancelled(Touch*, Event*) override { record("cancelled"); }
    void onKeyBackClicked() override { record("back"); }
    void onKeyMenuClicked() override { record("menu"); }

private:
    RecordingLayer(std::string name, Calls* calls, bool claims)
        : m_name(std::move(name)), m_calls(calls), m_claims(claims) {}
    void record(const char* what) { m_calls->push_back(m_name + ":" + what); }

    std::string m_name;
    // Not owned: it points at the fixture's list, which must exist whenever a hook can run.
    Calls* m_calls;
    bool m_claims;
};

// A scene in a small frame (one design point per pixel) and one finger that
// goes down, moves and lifts at design points, through the director's raw
// input as a device sends it.
class MenuTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at once and GoogleTest then leaves the test body out, so no
    // test runs with the scene still null.
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
        frame.step();
    }

    // An item of 40 x 20 points at (x, y) from the menu's origin, which is
    // the centre of the frame; each activation writes "name".
    MenuItem* item(const std::string& name, float x = 0, float y = 0) {
        // The name is captured by value because the callback runs after the reference parameter
        // has gone.
        MenuItem* item = MenuItem::create([this, name](MenuItem*) { calls.push_back(name); });
        item->setContentSize({40, 20});
        item->setPosition(x, y);
        return item;
    }

    Menu* menuOf(const std::vector<MenuItem*>& items) {
        Menu* menu = Menu::create(items);
        scene->addChild(menu);
        return menu;
    }

    // Design points, origin bottom left, from the frame's centre.
    void touch(void (Director::*phase)(size_t, const int[], const float[], const float[]), float x,
               float y, int id = 1) {
        // The director takes a count and parallel arrays, here for a single finger. The id stays
        // the same from phase to phase, which ties a move or a lift to its begin.
        int ids[] = {id};
        float xs[] = {kWidth / 2.0f + x};
        // Raw input counts y down from the top edge while the tests count it up from the centre,
        // so y is subtracted: began(35, 5) sends (135, 45).
        float ys[] = {kHeight / 2.0f - y};
        (Director::getInstance()->*phase)(1, ids, xs, ys);
    }
    void began(float x, float y) { touch(&Director::handleTouchesBegin, x, y); }
    void moved(float x, float y) { touch(&Director::handleTouchesMove, x, y); }
    void ended(float x, float y) { touch(&Director::handleTouchesEnd, x, y); }
    void cancelled(float x, float y) { touch(&Director::handleTouchesCancel, x, y); }
    void tap(float x, float y) {
        began(x, y);
        ended(x, y);
    }

    mobrel::test::GLFrame frame{kWidth, kHeight};
    eng::Scene* scene = nullptr;
    Calls calls;
};

TEST_F(MenuTest, TapSelectsThenActivatesTheItemUnderTheFinger) {
    MenuItem* left = item("left", -30);
    MenuItem* right = item("right", 30);
    menuOf({left, right});
    // The right item is centred at 30 and 40 wide, so it covers x from 10 to 50, and the left one
    // covers -50 to -10. The point lies in the right one alone.
    began(35, 5);
    EXPECT_TRUE(right->isSelected());
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(calls.empty()) << "nothing runs before the finger is lifted";
    ended(35, 5);
    EXPECT_FALSE(right->isSelected());
    EXPECT_EQ(calls, (Calls{"right"}));
}

// Off the item it is unselected, back on it selected again, onto another
// item that one; only lifting on a selected item activates it.
TEST_F(MenuTest, DraggingUnselectsAndReselects) {
    MenuItem* left = item("left", -30);
    MenuItem* right = item("right", 30);
    menuOf({left, right});
    began(-30, 0);
    // An item 20 high reaches 10 above its centre, so y = 40 is off it, yet the menu keeps
    // following the finger.
    moved(-30, 40);
    EXPECT_FALSE(left->isSelected());
    moved(-30, 0);
    EXPECT_TRUE(left->isSelected());
    // One move jumps from item to item with no stop between, so this single step has to unselect
    // the old one and select the new one.
    moved(30, 0);
    EXPECT_FALSE(left->isSelected());
    EXPECT_TRUE(right->isSelected());
    moved(0, 40);
    ended(0, 40);
    EXPECT_FALSE(right->isSelected());
    EXPECT_TRUE(calls.empty()) << "lifted outside";

    began(30, 0);
    moved(-30, 0);
    ended(-30, 0);
    EXPECT_EQ(calls, (Calls{"left"})) << "lifted on the item the drag reached";
}

TEST_F(MenuTest, CancellationActivatesNothing) {
    MenuItem* only = item("only");
    menuOf({only});
    began(0, 0);
    cancelled(0, 0);
    EXPECT_FALSE(only->isSelected());
    // The menu is free again for the next finger.
    tap(0, 0);
    // The one entry comes from the tap; had the cancelled touch activated the item, there would be
    // two.
    EXPECT_EQ(calls, (Calls{"only"}));
}

// Disabled items, hidden items, a disabled menu and a touch beside the items
// claim nothing: the layer below hears the touch instead.
TEST_F(MenuTest, TouchesTheMenuDoesNotTakeFallThrough) {
    // Added before the menu and so drawn behind it, this layer records the touches that the menu
    // lets pass.
    auto* below = RecordingLayer::create("below", &calls);
    below->setTouchEnabled(true);
    scene->addChild(below);
    MenuItem* disabled = item("disabled", -50);
    disabled->setEnabled(false);
    MenuItem* hidden = item("hidden", 0);
    hidden->setVisible(false);
    MenuItem* shown = item("shown", 50);
    Menu* menu = menuOf({disabled, hidden, shown});
    // These points hit the disabled item, the hidden item and no item: the shown one is centred at
    // 50 and ends at 70.
    for (float x : {-50.0f, 0.0f, 90.0f})
        tap(x, 0);
    menu->setEnabled(false);
    tap(50, 0);
    menu->setEnabled(true);
    menu->setVisible(false);
    tap(50, 0);
    EXPECT_FALSE(disabled->isSelected());
    // Five taps pass through, three from the loop, one with the menu disabled and one with it
    // hidden, and each leaves two entries.
    EXPECT_EQ(calls,
              (Calls{"below:began", "below:ended", "below:began", "below:ended", "below:began",
                     "below:ended", "below:began", "below:ended", "below:began", "below:ended"}));
    calls.clear();
    menu->setVisible(true);
    tap(50, 0);
    EXPECT_EQ(calls, (Calls{"shown"})) << "a claimed touch is swallowed";
}

TEST_F(MenuTest, ToggleMovesToTheNextSubItemBeforeItsCallback) {
    std::vector<size_t> seen;
    auto* toggle = eng::MenuItemToggle::create(
        {item("off"), nullptr, item("half"), item("on")}, [&seen](MenuItem* sender) {
            // The sender is the toggle itself, not the sub-item shown, which is what makes the
            // cast valid.
            seen.push_back(static_cast<eng::MenuItemToggle*>(sender)->getSelectedIndex());
        });
    menuOf({toggle});
    ASSERT_EQ(toggle->getSubItems().size(), 3u) << "the null item is skipped";
    began(0, 0);
    EXPECT_TRUE(toggle->getSelectedItem()->isSelected()) << "selection passes to the sub-item";
    ended(0, 0);
    tap(0, 0);
    tap(0, 0);
    // The index starts at 0 and moves before the callback, so three taps report 1, 2 and, wrapping
    // after the last sub-item, 0.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 2, 0}));
    EXPECT_EQ(toggle->getSelectedItem(), toggle->getSubItems()[0]);
    EXPECT_EQ(toggle->getSelectedItem()->getParent(), toggle) << "only the shown one is a child";
    EXPECT_EQ(toggle->getSubItems()[1]->getParent(), nullptr);
    toggle->setEnabled(false);
    // Called directly, because a menu does not pass a tap on to a disabled item; this reaches the
    // toggle's own check.
    toggle->activate();
    EXPECT_EQ(seen.size(), 3u) << "a disabled toggle neither moves nor calls";
    EXPECT_TRUE(calls.empty()) << "the sub-items' own callbacks do not run";
}

// An item whose callback removes the whole menu from the scene: the menu
// and the item outlive the activation, and a later touch finds no menu.
TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Captured by reference because the item has to exist before the menu that holds it. The
    // pointer is set by the time a tap runs the callback.
    Menu* menu = nullptr;
    MenuItem* closing = MenuItem::create([&](MenuItem*) {
        calls.push_back("close");
        menu->removeFromParent();
    });
    closing->setContentSize({40, 20});
    menu = menuOf({closing});
    tap(0, 0);
    tap(0, 0);
    EXPECT_EQ(calls, (Calls{"close"}));
}

TEST_F(MenuTest, AlignmentStacksItemsAroundTheOrigin) {
    MenuItem* a = item("a");
    MenuItem* b = item("b");
    b->setContentSize({60, 30});
    Menu* menu = menuOf({a, b});
    menu->alignItemsVerticallyWithPadding(10);
    // 20 + 10 + 30 = 60 high: a's centre 20 above the origin, b's 15 below.
    EXPECT_FLOAT_EQ(a->getPositionY(), 20);
    EXPECT_FLOAT_EQ(b->getPositionY(), -15);
    EXPECT_FLOAT_EQ(a->getPositionX(), 0);
    menu->alignItemsHorizontally();
    // 40 + 5 + 60 = 105 wide.
    EXPECT_FLOAT_EQ(a->getPositionX(), -32.5f);
    // The row starts at -52.5. The first item takes 40 and the gap 5, so b begins at -7.5 and its
    // centre is 30 further, at 22.5.
    EXPECT_FLOAT_EQ(b->getPositionX(), 22.5f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 0);
    // x = 47.5 is inside b only because b is 60 wide and ends at 52.5; at the usual width of 40 it
    // would end at 42.5.
    tap(22.5f + 25, 0);
    EXPECT_EQ(calls, (Calls{"b"}));
}

TEST_F(MenuTest, SpriteItemShowsTheNodeOfItsState) {
    // Each node gets its own width, so the item's content size tells which node it was taken from.
    auto image = [](float width) {
        eng::Node* node = eng::Node::create();
        node->setContentSize({width, 20});
        return node;
    };
    eng::Node* normal = image(40);
    eng::Node* pressed = image(50);
    eng::Node* disabled = image(60);
    auto* sprite = eng::MenuItemSprite::create(normal, pressed, disabled);
    menuOf({sprite});
    EXPECT_EQ(sprite->getContentSize().width, 40) << "the normal node's size";
    auto shown = [&] {
        // The names of all visible nodes are joined, so two nodes showing at once would give
        // "normalselected" and fail the comparison.
        return std::string(normal->isVisible() ? "normal" : "") +
               (pressed->isVisible() ? "selected" : "") + (disabled->isVisible() ? "disabled" : "");
    };
    EXPECT_EQ(shown(), "normal");
    began(0, 0);
    EXPECT_EQ(shown(), "selected");
    ended(0, 0);
    EXPECT_EQ(shown(), "normal");
    sprite->setEnabled(false);
    EXPECT_EQ(shown(), "disabled");
    // The normal node is required: without it create gives null, even when a pressed node is
    // passed.
    EXPECT_EQ(eng::MenuItemSprite::create(nullptr, pressed), nullptr);
}

TEST_F(MenuTest, LabelItemTakesTheDisabledColourAndGivesItBack) {
    eng::LabelTTF* label = eng::LabelTTF::create("Play", "sans", 16);
    label->setColor({10, 200, 30});
    auto* play = eng::MenuItemLabel::create(label);
    menuOf({play});
    EXPECT_EQ(play->getContentSize().width, label->getContentSize().width);
    began(0, 0);
    EXPECT_FLOAT_EQ(play->getScale(), eng::MenuItemLabel::kSelectedZoom);
    ended(0, 0);
    EXPECT_FLOAT_EQ(play->getScale(), 1);
    play->setEnabled(false);
    EXPECT_EQ(label->getColor(), (eng::Color3B{126, 126, 126}));
    // Changing the disabled colour while the item is disabled recolours the label at once, without
    // another setEnabled call.
    play->setDisabledColor({1, 2, 3});
    EXPECT_EQ(label->getColor(), (eng::Color3B{1, 2, 3}));
    // The colour given back is the one the label had before it was disabled, so neither disabled
    // colour may overwrite the remembered value.
    play->setEnabled(true);
    EXPECT_EQ(label->getColor(), (eng::Color3B{10, 200, 30}));
}

struct PriorityCase {
    const char* name;
    int upperPriority;
    int lowerPriority;
    bool upperClaims;
    bool upperSwallows;
    // The whole log of one begin, move and lift, in order, with the entries of both layers mixed.
    Calls expected;
};

class LayerTouchTest : public MenuTest, public ::testing::WithParamInterface<PriorityCase> {};

// Two layers, "upper" asked first: by a lower fixed priority, or by being
// drawn in front at priority 0. A swallowing claimant hides the touch from
// the other layer.
TEST_P(LayerTouchTest, PriorityAndSwallowingDecideWhoHears) {
    const PriorityCase& c = GetParam();
    // The lower layer claims in every case, so its silence means that the touch never reached it.
    auto* lower = RecordingLayer::create("lower", &calls);
    auto* upper = RecordingLayer::create("upper", &calls, c.upperClaims);
    lower->setTouchPriority(c.lowerPriority);
    upper->setTouchPriority(c.upperPriority);
    upper->setSwallowsTouches(c.upperSwallows);
    // Drawn in this order: upper is in front when both order by drawing.
    scene->addChild(lower);
    scene->addChild(upper);
    // The lower layer is added and enabled first, yet every case expects "upper:began" first, so
    // the order of these calls must not decide who is asked.
    lower->setTouchEnabled(true);
    upper->setTouchEnabled(true);
    began(0, 0);
    moved(5, 0);
    ended(5, 0);
    EXPECT_EQ(calls, c.expected);
}

// After the name come the upper and lower priorities, then whether the upper layer claims and
// whether it swallows. In LowerFixedFirst it claims without swallowing, so both layers hear all
// three phases. In NoClaimHidesNothing the swallow flag has no effect because the upper layer
// declines: it hears "began" alone and the lower one hears everything.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerTouchTest,
    ::testing::Values(
        PriorityCase{
            "FrontSwallows", 0, 0, true, true, {"upper:began", "upper:moved", "upper:ended"}},
        PriorityCase{"FixedBeforeDrawnSwallows",
                     -5,
                     0,
                     true,
                     true,
                     {"upper:began", "upper:moved", "upper:ended"}},
        PriorityCase{"LowerFixedFirst",
                     1,
                     2,
                     true,
                     false,
                     {"upper:began", "lower:began", "upper:moved", "lower:moved", "upper:ended",
                      "lower:ended"}},
        PriorityCase{"NoClaimHidesNothing",
                     -5,
                     0,
                     false,
                     true,
                     {"upper:began", "lower:began", "lower:moved", "lower:ended"}}),
    [](const ::testing::TestParamInfo<PriorityCase>& info) { return info.param.name; });

// A layer hears touches only while enabled, running and shown, whatever its
// priority.
TEST_F(MenuTest, LayerHearsTouchesOnlyWhileEnabledRunningAndShown) {
    auto* layer = RecordingLayer::create("layer", &calls);
    layer->setTouchPriority(3);
    layer->setTouchEnabled(true);
    tap(0, 0); // not in the scene yet
    scene->addChild(layer);
    tap(0, 0);
    layer->setVisible(false);
    tap(0, 0);
    layer->setVisible(true);
    layer->setTouchEnabled(false);
    tap(0, 0);
    layer->setTouchEnabled(true);
    // Touch is enabled again at this point, so leaving the scene is the one thing that silences
    // the last tap. Of the five taps, just the second is heard.
    layer->removeFromParentAndCleanup(false);
    tap(0, 0);
    EXPECT_EQ(calls, (Calls{"layer:began", "layer:ended"}));
}

TEST_F(MenuTest, KeypadHooksHearReleasedKeys) {
    auto* layer = RecordingLayer::create("layer", &calls);
    scene->addChild(layer);
    Director* director = Director::getInstance();
    // The flag is true for a press and false for a release. This first pair comes before the
    // keypad is enabled, so even its release must leave no entry.
    director->handleKeyEvent(eng::EventKeyboard::KeyCode::KEY_BACK, true);
    director->handleKeyEvent(eng::EventKeyboard::KeyCode::KEY_BACK, false);
    layer->setKeypadEnabled(true);
    director->handleKeyEvent(eng::EventKeyboard::KeyCode::KEY_BACK, true);
    EXPECT_TRUE(calls.empty()) << "a key counts when it is released";
    director->handleKeyEvent(eng::EventKeyboard::KeyCode::KEY_BACK, false);
    director->handleKeyEvent(eng::EventKeyboard::KeyCode::KEY_MENU, false);
    EXPECT_EQ(calls, (Calls{"layer:back", "layer:menu"}));
}

} // namespace
