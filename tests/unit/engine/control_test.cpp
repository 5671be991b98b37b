#include "engine/ui/Control.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Control;
using eng::ControlButton;
using eng::ControlSlider;
using eng::Director;
using eng::Scale9Sprite;
using eng::Size;
using eng::Vec2;
using mobrel::test::describe;
using mobrel::test::near;
using Events = std::vector<int>;

constexpr int kFrameSize = 100;
constexpr int kAllEvents = 511;
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

Scale9Sprite* plainBackground(Color4B color) {
    eng::Texture2D* texture = mobrel::test::makeTexture(6, 6, [color](int, int) { return color; });
    return Scale9Sprite::createWithSpriteFrame(
        eng::SpriteFrame::createWithTexture(texture, eng::Rect(0, 0, 6, 6)));
}

// A 100 x 100 frame (one point a pixel) running a scene; touches go through
// the director's raw input, given in design points here.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        m_scene = eng::Scene::create();
        m_frame.show(m_scene);
        m_frame.step();
    }

    // A 40 x 20 control with its bottom-left corner at (30, 40).
    Control* addControl() {
        Control* control = Control::create();
        control->setContentSize({40, 20});
        control->setAnchorPoint({0, 0});
        control->setPosition(30, 40);
        m_scene->addChild(control);
        m_frame.step();
        return control;
    }

    Events& record(Control* control, int events = kAllEvents) {
        control->addTargetWithActionForControlEvents(
            this, [this](Control*, int event) { m_events.push_back(event); }, events);
        return m_events;
    }

    void touch(char phase, float x, float y) {
        int ids[] = {1};
        float xs[] = {x};
        float ys[] = {static_cast<float>(kFrameSize) - y};
        Director* director = Director::getInstance();
        switch (phase) {
        case 'b':
            director->handleTouchesBegin(1, ids, xs, ys);
            break;
        case 'm':
            director->handleTouchesMove(1, ids, xs, ys);
            break;
        case 'e':
            director->handleTouchesEnd(1, ids, xs, ys);
            break;
        default:
            director->handleTouchesCancel(1, ids, xs, ys);
        }
    }

    mobrel::test::GLFrame m_frame{kFrameSize, kFrameSize};
    eng::Scene* m_scene = nullptr;
    Events m_events;
};

struct TouchPoint {
    char phase;
    float x;
    float y;
};

struct SequenceCase {
    const char* name;
    std::vector<TouchPoint> touches;
    Events expected;
};

// The events of whole touches: inside is the box (30..70, 40..60).
TEST_F(ControlTest, TouchSequencesSendTheirEvents) {
    using C = Control;
    const SequenceCase cases[] = {
        {"tap", {{'b', 50, 50}, {'e', 50, 50}}, {C::kEventTouchDown, C::kEventTouchUpInside}},
        {"drag out",
         {{'b', 50, 50}, {'m', 55, 50}, {'m', 80, 50}, {'m', 90, 50}, {'e', 90, 50}},
         {C::kEventTouchDown, C::kEventDragInside, C::kEventDragExit, C::kEventDragOutside,
          C::kEventDragOutside, C::kEventTouchUpOutside}},
        {"drag back in",
         {{'b', 50, 50}, {'m', 50, 70}, {'m', 50, 45}, {'e', 50, 45}},
         {C::kEventTouchDown, C::kEventDragExit, C::kEventDragOutside, C::kEventDragEnter,
          C::kEventDragInside, C::kEventTouchUpInside}},
        {"cancel",
         {{'b', 30, 40}, {'m', 70, 60}, {'c', 70, 60}},
         {C::kEventTouchDown, C::kEventDragInside, C::kEventTouchCancel}},
        {"began outside", {{'b', 20, 50}, {'m', 50, 50}, {'e', 50, 50}}, {}},
    };
    for (const SequenceCase& sequence : cases) {
        SCOPED_TRACE(sequence.name);
        Control* control = addControl();
        Events& events = record(control);
        for (const TouchPoint& point : sequence.touches)
            touch(point.phase, point.x, point.y);
        EXPECT_EQ(events, sequence.expected);
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_EQ(control->getState(), Control::kStateNormal);
        events.clear();
        control->removeFromParent();
    }
}

// Highlighted while the finger is down inside, not while it is outside.
TEST_F(ControlTest, HighlightFollowsTheFinger) {
    Control* control = addControl();
    std::vector<bool> highlighted;
    control->addTargetWithActionForControlEvents(
        nullptr, [&](Control* sender, int) { highlighted.push_back(sender->isHighlighted()); },
        kAllEvents);
    touch('b', 50, 50);
    EXPECT_EQ(control->getState(), Control::kStateHighlighted);
    touch('m', 90, 50);
    EXPECT_EQ(control->getState(), Control::kStateNormal);
    touch('m', 50, 50);
    touch('e', 50, 50);
    // down, exit, outside, enter, inside, up inside
    EXPECT_EQ(highlighted, (std::vector<bool>{true, false, false, true, true, false}));
}

// Disabled or hidden (itself or an ancestor) claims nothing: the touch goes
// on to what lies behind.
TEST_F(ControlTest, DisabledOrHiddenControlsClaimNoTouch) {
    Control* back = addControl();
    Control* front = addControl();
    Events backEvents;
    back->addTargetWithActionForControlEvents(
        nullptr, [&](Control*, int event) { backEvents.push_back(event); }, kAllEvents);
    Events& frontEvents = record(front);

    front->setEnabled(false);
    EXPECT_EQ(front->getState(), Control::kStateDisabled);
    touch('b', 50, 50);
    touch('e', 50, 50);
    EXPECT_EQ(frontEvents, Events{});
    EXPECT_EQ(backEvents, (Events{Control::kEventTouchDown, Control::kEventTouchUpInside}));

    // Front again, but the swallowing front control takes the touch.
    front->setEnabled(true);
    backEvents.clear();
    touch('b', 50, 50);
    touch('e', 50, 50);
    EXPECT_EQ(frontEvents, (Events{Control::kEventTouchDown, Control::kEventTouchUpInside}));
    EXPECT_EQ(backEvents, Events{});

    // Hidden through a parent.
    frontEvents.clear();
    eng::Node* holder = eng::Node::create();
    m_scene->addChild(holder, 5);
    front->retain();
    front->removeFromParent();
    holder->addChild(front);
    front->release();
    holder->setVisible(false);
    m_frame.step();
    touch('b', 50, 50);
    touch('e', 50, 50);
    EXPECT_EQ(frontEvents, Events{});
    EXPECT_EQ(backEvents, (Events{Control::kEventTouchDown, Control::kEventTouchUpInside}));
}

// Actions are per event type and per target; a mask reaches each of its
// events, lowest bit first, with the event it is called for.
TEST_F(ControlTest, ActionsPerEventTypeAndTarget) {
    Control* control = addControl();
    std::vector<std::pair<std::string, int>> calls;
    int first = 0;
    int second = 0;
    control->addTargetWithActionForControlEvents(
        &first,
        [&](Control*, int event) {
            calls.push_back({"first", event});
        },
        Control::kEventTouchDown | Control::kEventValueChanged);
    control->addTargetWithActionForControlEvents(
        &second,
        [&](Control*, int event) {
            calls.push_back({"second", event});
        },
        Control::kEventValueChanged);
    control->sendActionsForControlEvents(Control::kEventValueChanged | Control::kEventTouchDown |
                                         Control::kEventDragExit);
    using Calls = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(calls, (Calls{{"first", 1}, {"first", 256}, {"second", 256}}));

    calls.clear();
    control->removeTargetWithActionForControlEvents(&first, Control::kEventValueChanged);
    control->sendActionsForControlEvents(Control::kEventValueChanged | Control::kEventTouchDown);
    EXPECT_EQ(calls, (Calls{{"first", 1}, {"second", 256}}));
}

// What the script layer's hook sees: a run per event with that event's own
// handler, and each handler released exactly once, when no event holds it.
struct HookCall {
    int handler;
    int event;
    bool operator==(const HookCall& other) const {
        return handler == other.handler && event == other.event;
    }
};
std::vector<HookCall> g_hookCalls;
void recordHook(Control*, int handler, int event) { g_hookCalls.push_back({handler, event}); }

TEST_F(ControlTest, ScriptHandlersPerEventTypeAreRunAndReleased) {
    Control::setControlScriptHook(&recordHook);
    g_hookCalls.clear();
    Control* control = addControl();
    control->registerControlEventHandler(7,
                                         Control::kEventTouchDown | Control::kEventTouchUpInside);
    control->registerControlEventHandler(8, Control::kEventTouchCancel);
    touch('b', 50, 50);
    touch('e', 50, 50);
    touch('b', 50, 50);
    touch('c', 50, 50);
    using Calls = std::vector<HookCall>;
    EXPECT_EQ(g_hookCalls, (Calls{{7, 1}, {7, 32}, {7, 1}, {8, 128}}));

    g_hookCalls.clear();
    control->unregisterControlEventHandler(Control::kEventTouchDown); // 7 still holds up inside
    control->registerControlEventHandler(9,
                                         Control::kEventTouchUpInside | Control::kEventTouchCancel);
    control->registerControlEventHandler(10, 0); // held by no event
    EXPECT_EQ(g_hookCalls, (Calls{{7, 0}, {8, 0}, {10, 0}}));
    EXPECT_EQ(control->getControlEventHandler(Control::kEventTouchDown), 0);
    EXPECT_EQ(control->getControlEventHandler(Control::kEventTouchCancel), 9);

    g_hookCalls.clear();
    control->removeFromParent();
    m_frame.step(); // the scene let go of it; the pool drains
    EXPECT_EQ(g_hookCalls, (Calls{{9, 0}}));
    Control::setControlScriptHook(nullptr);
}

// An action that removes the control (the last reference) does not end the
// dispatch in freed memory: the events after it still run.
TEST_F(ControlTest, ActionMayRemoveTheControl) {
    Control* control = addControl();
    Events events;
    control->addTargetWithActionForControlEvents(
        nullptr,
        [&](Control* sender, int event) {
            events.push_back(event);
            if (event == Control::kEventTouchDown) sender->removeFromParent();
        },
        kAllEvents);
    control->sendActionsForControlEvents(Control::kEventTouchDown | Control::kEventValueChanged);
    EXPECT_EQ(events, (Events{Control::kEventTouchDown, Control::kEventValueChanged}));
}

// The background and title follow the state, falling back to the normal
// state's; the background fills the button (pixels), which zooms while
// highlighted.
TEST_F(ControlTest, ButtonLooksFollowTheState) {
    ControlButton* button =
        ControlButton::create(eng::LabelTTF::create("OK", "", 10), plainBackground(kRed));
    button->setBackgroundSpriteForState(plainBackground(kGreen), Control::kStateHighlighted);
    button->setTitleForState("Go", Control::kStateHighlighted);
    button->setTitleColorForState(Color3B{1, 2, 3}, Control::kStateDisabled);
    button->setPreferredSize({40, 20});
    button->setPosition(50, 50);
    m_scene->addChild(button);
    m_frame.step();
    EXPECT_EQ(button->getContentSize(), (Size{40, 20}));
    EXPECT_TRUE(near(m_frame.pixel(32, 42), kRed)) << describe(m_frame.pixel(32, 42));
    EXPECT_TRUE(near(m_frame.pixel(25, 50), kBlack)) << describe(m_frame.pixel(25, 50));
    EXPECT_EQ(button->getCurrentTitle(), "OK");

    touch('b', 50, 50);
    m_frame.step();
    EXPECT_EQ(button->getCurrentTitle(), "Go");
    EXPECT_FLOAT_EQ(button->getScale(), ControlButton::kZoomScale);
    EXPECT_TRUE(near(m_frame.pixel(32, 42), kGreen)) << describe(m_frame.pixel(32, 42));
    touch('e', 50, 50);

    button->setEnabled(false);
    m_frame.step();
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(button->getBackgroundSprite(),
              button->getBackgroundSpriteForState(Control::kStateNormal));
    EXPECT_TRUE(near(m_frame.pixel(32, 42), kRed)) << describe(m_frame.pixel(32, 42));
    EXPECT_EQ(button->getCurrentTitle(), "OK");
    EXPECT_EQ(button->getCurrentTitleColor(), (Color3B{1, 2, 3}));
    EXPECT_EQ(button->getTitleLabel()->getColor(), (Color3B{1, 2, 3}));
}

// The zoom is relative: a button the game scaled gets its own scale back.
TEST_F(ControlTest, ButtonZoomKeepsTheGamesScale) {
    ControlButton* button = ControlButton::create("Go", "", 12);
    button->setPreferredSize({20, 20});
    button->setScale(2);
    button->setPosition(50, 50);
    m_scene->addChild(button);
    m_frame.step();
    touch('b', 50, 50);
    EXPECT_FLOAT_EQ(button->getScale(), 2 * ControlButton::kZoomScale);
    touch('m', 52, 50);
    EXPECT_FLOAT_EQ(button->getScale(), 2 * ControlButton::kZoomScale);
    touch('e', 52, 50);
    EXPECT_FLOAT_EQ(button->getScale(), 2);
}

// Without a preferred size the button fits its title and margins.
TEST_F(ControlTest, ButtonSizesItselfToTheTitle) {
    ControlButton* button = ControlButton::create("Play", "", 12);
    Size title = button->getTitleLabel()->getContentSize();
    ASSERT_GT(title.width, 0);
    button->setMargins(5, 3);
    EXPECT_EQ(button->getContentSize(), (Size{title.width + 10, title.height + 6}));
    EXPECT_EQ(button->getBackgroundSprite(), nullptr);
}

// A 60 x 10 slider from 0 to 100 with its left edge at x = 20: a touch sets
// the value at its x, a drag follows (clamped to the range and the allowed
// values), value changed only when the value moves.
TEST_F(ControlTest, SliderValueFollowsTheDragAndIsClamped) {
    auto sprite = [](Color4B color, int width) {
        return eng::Sprite::createWithTexture(
            mobrel::test::makeTexture(width, 10, [color](int, int) { return color; }));
    };
    ControlSlider* slider =
        ControlSlider::create(sprite(kBlue, 60), sprite(kGreen, 60), sprite(kRed, 4));
    ASSERT_NE(slider, nullptr);
    slider->setMaximumValue(100);
    slider->setAnchorPoint({0, 0});
    slider->setPosition(20, 45);
    m_scene->addChild(slider);
    m_frame.step();
    std::vector<float> values;
    slider->addTargetWithActionForControlEvents(
        nullptr,
        [&](Control* sender, int) {
            values.push_back(static_cast<ControlSlider*>(sender)->getValue());
        },
        Control::kEventValueChanged);

    touch('b', 35, 50);
    touch('m', 35, 50);
    touch('m', 65, 50);
    touch('m', 95, 50);
    touch('m', 5, 50);
    touch('e', 5, 50);
    EXPECT_EQ(values, (std::vector<float>{25, 75, 100, 0}));

    values.clear();
    slider->setValue(50);
    EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.width, 30);
    EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPositionX(), 30);
    slider->setMaximumAllowedValue(40); // moves the value
    slider->setValue(90);               // stays at 40: no event
    slider->setValue(-10);              // the range's minimum
    slider->setMinimumValue(20);        // moves the value up
    EXPECT_EQ(values, (std::vector<float>{50, 40, 0, 20}));
    EXPECT_FLOAT_EQ(slider->getMinimumAllowedValue(), 20);
}

TEST(ControlSliderTest, MissingSpriteGivesNoSlider) {
    EXPECT_EQ(ControlSlider::create(nullptr, nullptr, nullptr), nullptr);
}

} // namespace
