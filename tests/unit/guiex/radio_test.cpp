/*
 * Checks a control that serves as check box or radio button, together with the named groups that
 * keep one choice among several and the registry that hands those groups out. Radios made by the
 * fixture write their events into one shared list, so a test can compare the order of events
 * across controls as well as the final state. Tests that compare events clear that list after
 * their setup. Groups live in the registry beyond a single test, so each test that uses one picks
 * its own name and empties the group through the registry or by removing its member.
 */
#include "Classes/guiEX/ControlRadio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/guiEX/CRadioGrounp.h"
#include "Classes/guiEX/CUISystem.h"
#include "engine/scene/LabelTTF.h"
#include "tests/unit/guiex/WidgetTesting.h"

namespace {

using eng::Color4B;
using eng::Control;
using eng::Node;
using mobrel::test::describe;
using mobrel::test::near;
using mobrel_test::plainScale9;

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

// One event a control sent, with the control's name.
struct Sent {
    std::string control;
    int event;
    // Comparing whole vectors of events with EXPECT_EQ needs this.
    bool operator==(const Sent& other) const {
        return control == other.control && event == other.event;
    }
};

// gtest uses this to print a failed comparison as "a:" and the event number instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    return out << sent.control << ":" << sent.event;
}

class RadioTest : public mobrel_test::WidgetFrameTest {
protected:
    // A 40 x 40 green background with a red 10 x 10 check image, centred at
    // (x, y) of the scene unless a parent is given.
    ControlRadio* addRadio(const std::string& name, float x, float y, Node* parent = nullptr) {
        ControlRadio* radio =
            ControlRadio::create(plainScale9(kRed, 10, 10), plainScale9(kGreen, 40, 40));
        radio->setPosition(x, y);
        // The action keeps its own copy of the name, so several radios can share m_sent and each
        // entry still tells who sent it.
        radio->addTargetWithActionForControlEvents(
            this,
            [this, name](Control*, int event) {
                m_sent.push_back({name, event});
            },
            511);
        (parent ? parent : m_scene)->addChild(radio);
        return radio;
    }

    std::vector<Sent> m_sent;
};

TEST_F(RadioTest, ShowsItsCheckImageOnlyWhileSelected) {
    // The background covers 30 to 70 and the check image 45 to 55, so (50, 50) tells whether the
    // image shows and (40, 50) sees only the background.
    ControlRadio* radio = addRadio("a", 50, 50);
    EXPECT_EQ(radio->getContentSize().width, 40);
    EXPECT_EQ(radio->getTag(), ControlRadio::kRadioTag);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(50, 50), kGreen)) << describe(m_frame.pixel(50, 50));

    radio->setSelected(true);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(50, 50), kRed)) << describe(m_frame.pixel(50, 50));
    EXPECT_TRUE(near(m_frame.pixel(40, 50), kGreen)) << "the background stays around it";

    radio->setBackgroundSpriteForState(plainScale9(kBlue, 40, 40), Control::kStateSelected);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(40, 50), kBlue)) << "the selected state's own background";
    radio->setSelected(false);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(40, 50), kGreen)) << "the normal background is back";
    EXPECT_TRUE(near(m_frame.pixel(50, 50), kGreen));
}

TEST_F(RadioTest, TitlesAndColoursFollowTheState) {
    eng::LabelTTF* label = eng::LabelTTF::create("Off", "", 12);
    ControlRadio* radio = ControlRadio::create(plainScale9(kRed, 10, 10), label, 1);
    m_scene->addChild(radio);
    radio->setTitleForState("On", Control::kStateSelected);
    radio->setTitleColorForState({10, 20, 30}, Control::kStateSelected);
    EXPECT_EQ(radio->getCurrentTitle(), "Off");

    radio->setSelected(true);
    EXPECT_EQ(radio->getCurrentTitle(), "On");
    EXPECT_EQ(label->getString(), "On");
    EXPECT_EQ(radio->getCurrentTitleColor(), (eng::Color3B{10, 20, 30}));
    // There is one label object for both states. The control writes the current state's title into
    // it, which is why the test can read the change from the label it passed in.
    EXPECT_EQ(radio->getTitleLabel(), label) << "the normal state's label serves every state";

    radio->setSelected(false);
    EXPECT_EQ(label->getString(), "Off");
    // Titles fall back to the normal state's, but check images do not: the image given at creation
    // belongs to the selected state, and asking for the normal state's gives null.
    EXPECT_EQ(radio->getTitleForState(Control::kStateDisabled), "Off") << "normal's fallback";
    EXPECT_EQ(radio->getRadioSpriteForState(Control::kStateNormal), nullptr) << "no fallback";
    EXPECT_NE(radio->getRadioSpriteForState(Control::kStateSelected), nullptr);
}

TEST_F(RadioTest, TheTitleBesideTheCheckImageWidensTheControl) {
    struct Case {
        unsigned int labelPosition;
        eng::Size size;
    };
    // Beside the image, the title's 60 is added to the background's 40, giving 100, and the height
    // stays 40 because the title is only 20 high. At the centre the size stays 40 x 40 although
    // the title is wider than that.
    const Case cases[] = {{ControlRadio::kLabelBeside, {100, 40}},
                          {ControlRadio::kLabelCentre, {40, 40}}};
    for (const Case& c : cases) {
        ControlRadio* radio = ControlRadio::create(
            plainScale9(kRed, 10, 10), plainScale9(kGreen, 40, 40), nullptr, c.labelPosition);
        // A bare node serves as the title, so the size is known exactly and does not depend on a
        // font.
        Node* title = Node::create();
        title->setContentSize({60, 20});
        radio->setTitleLabelForState(title, Control::kStateNormal);
        EXPECT_EQ(radio->getContentSize(), c.size) << "label position " << c.labelPosition;
        EXPECT_TRUE(title->isVisible());
    }
}

// A starting state and what one tap must make of it. Without singleSelect a tap toggles the
// control; with it, a selected control lets go only when canGiveup is set.
struct RuleCase {
    const char* name;
    bool singleSelect;
    bool canGiveup;
    bool selectedBefore;
    bool selectedAfter;
    std::vector<int> events;
};

TEST_F(RadioTest, ATapFollowsTheSelectionRule) {
    using C = Control;
    // The value-changed event comes between touch down and touch up, and is missing in the one
    // case where the tap leaves the selection as it was.
    const RuleCase cases[] = {
        {"check box on",
         false,
         false,
         false,
         true,
         {C::kEventTouchDown, C::kEventValueChanged, C::kEventTouchUpInside}},
        {"check box off",
         false,
         false,
         true,
         false,
         {C::kEventTouchDown, C::kEventValueChanged, C::kEventTouchUpInside}},
        {"radio stays selected",
         true,
         false,
         true,
         true,
         {C::kEventTouchDown, C::kEventTouchUpInside}},
        {"radio given up",
         true,
         true,
         true,
         false,
         {C::kEventTouchDown, C::kEventValueChanged, C::kEventTouchUpInside}},
        {"radio selected",
         true,
         false,
         false,
         true,
         {C::kEventTouchDown, C::kEventValueChanged, C::kEventTouchUpInside}},
    };
    for (const RuleCase& c : cases) {
        ControlRadio* radio = addRadio("a", 50, 50);
        radio->setSingleSelect(c.singleSelect);
        radio->setCanGiveup(c.canGiveup);
        radio->setSelected(c.selectedBefore);
        m_frame.step();
        // Cleared after the starting state is set, so that the list holds only what the tap sends.
        m_sent.clear();
        tap(50, 50);
        EXPECT_EQ(radio->isSelected(), c.selectedAfter) << c.name;
        std::vector<int> events;
        for (const Sent& sent : m_sent)
            events.push_back(sent.event);
        EXPECT_EQ(events, c.events) << c.name;
        // A selected control that stays selected keeps its selected state
        // (and look) after the touch.
        EXPECT_EQ(radio->getState(), c.selectedAfter ? C::kStateSelected : C::kStateNormal)
            << c.name;
        radio->needsLayout();
        // A null check image counts as hidden, since the normal state has none to offer.
        EXPECT_EQ(radio->getRadioSprite() && radio->getRadioSprite()->isVisible(), c.selectedAfter)
            << c.name;
        // The next case puts its radio at the same point and must get the tap alone.
        radio->removeFromParent();
    }
}

TEST_F(RadioTest, SelectingOneDeselectsItsGroupMates) {
    CRadioGrounp* group = CUISystem::getRadioGroup("mates");
    ControlRadio* a = addRadio("a", 25, 50);
    ControlRadio* b = addRadio("b", 75, 50);
    for (ControlRadio* radio : {a, b}) {
        radio->setSingleSelect(true);
        radio->setGroup(group);
    }
    EXPECT_EQ(a->getGrounpId(), "mates");
    b->setSelected(true);
    m_frame.step();
    m_sent.clear();

    tap(25, 50);
    using C = Control;
    // The mate reports its lost selection before the tapped radio reports its own change, and the
    // touch up comes last. Handlers that rely on this order would notice if the group were told
    // later.
    std::vector<Sent> expected = {{"a", C::kEventTouchDown},
                                  {"b", C::kEventValueChanged},
                                  {"a", C::kEventValueChanged},
                                  {"a", C::kEventTouchUpInside}};
    EXPECT_EQ(m_sent, expected);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    // Empties the group, which stays registered, so that it does not go on holding this test's
    // radios.
    CUISystem::releaseRadioGroup("mates");
}

TEST_F(RadioTest, ATouchWhoseContainerScrolledIsNoTap) {
    struct Case {
        float moved;
        bool counts;
    };
    // The limit is inclusive: a container that moved by 20 still leaves a tap, one that moved by
    // 21 does not.
    for (Case c : {Case{21, false}, Case{20, true}}) {
        Node* container = Node::create();
        m_scene->addChild(container);
        ControlRadio* radio = addRadio("a", 50, 50, container);
        radio->setIgnorebyMoved(true);
        m_frame.step();
        m_sent.clear();
        touch('b', 50, 50);
        container->setPosition(0, c.moved);
        // The finger travels as far as the container, so it is still over the radio's centre when
        // it lifts. Only the container's movement can turn this touch into a touch up outside.
        touch('e', 50, 50 + c.moved);
        EXPECT_EQ(radio->isSelected(), c.counts) << "moved " << c.moved;
        // back() on an empty vector is undefined, so the test stops here if nothing was sent.
        ASSERT_FALSE(m_sent.empty());
        EXPECT_EQ(m_sent.back().event,
                  c.counts ? Control::kEventTouchUpInside : Control::kEventTouchUpOutside);
        container->removeFromParent();
    }
}

TEST_F(RadioTest, SelectAllReachesOnlyCheckBoxes) {
    CRadioGrounp* group = CUISystem::getRadioGroup("all");
    ControlRadio* box = addRadio("box", 25, 50);
    ControlRadio* radio = addRadio("radio", 75, 50);
    radio->setSingleSelect(true);
    box->setGroup(group);
    radio->setGroup(group);
    group->addChild(Node::create()); // not a radio: skipped

    // Both controls are in the group; singleSelect alone makes selectAll pass over the second one.
    group->selectAll(true);
    EXPECT_TRUE(box->isSelected());
    EXPECT_FALSE(radio->isSelected());
    m_sent.clear();
    group->selectAll(true);
    EXPECT_TRUE(m_sent.empty()) << "the second selectAll(true) does nothing";
    group->selectAll(false);
    EXPECT_FALSE(box->isSelected());
    CUISystem::releaseRadioGroup("all");
}

TEST_F(RadioTest, TheRegistryKeepsOneGroupPerName) {
    CRadioGrounp* group = CUISystem::getRadioGroup("kept");
    EXPECT_EQ(CUISystem::getRadioGroup("kept"), group);
    // Both ways of asking for a name that is already registered return the existing group instead
    // of making another.
    EXPECT_EQ(CUISystem::getInstance()->createRadioGroup("kept"), group);
    CUISystem::releaseRadioGroup("never registered"); // nothing happens

    ControlRadio* radio = addRadio("a", 50, 50);
    radio->setGroup(group);
    radio->setGroup(group); // the same group again: no second membership
    EXPECT_EQ(group->getChildrenCount(), 1);
    // Releasing drops the members but not the group, so pointers to the group stay good. The radio
    // lives on because the scene holds it, and it can be added again below.
    CUISystem::releaseRadioGroup("kept");
    EXPECT_EQ(group->getChildrenCount(), 0);
    EXPECT_EQ(CUISystem::getRadioGroup("kept"), group) << "it stays registered";
    group->addChild(radio);
    EXPECT_EQ(group->getChildrenCount(), 1) << "and can be filled again";
    group->removeChild(radio);
    EXPECT_EQ(group->getChildrenCount(), 0);
}

// The value-changed handler of a deselected mate empties the group in the
// middle of the walk over its members, which then lose their last holder.
TEST_F(RadioTest, AGroupEmptiedWhileAMemberIsInATouchIsWalkedSafely) {
    CRadioGrounp* group = CUISystem::getRadioGroup("emptied");
    ControlRadio* tapped = addRadio("a", 50, 50);
    tapped->setSingleSelect(true);
    tapped->setGroup(group);
    for (int i = 0; i < 3; ++i) {
        // The mates are never added to the scene, so after the pool is cleared the group's
        // reference is the one keeping them alive.
        ControlRadio* mate =
            ControlRadio::create(plainScale9(kRed, 10, 10), plainScale9(kGreen, 40, 40));
        mate->setSingleSelect(true);
        mate->setGroup(group);
        if (i == 0) {
            // Selected before the handler is attached, so a value change sent during setup cannot
            // empty the group early.
            mate->setSelected(true);
            mate->addTargetWithActionForControlEvents(
                nullptr, [](Control*, int) { CUISystem::releaseRadioGroup("emptied"); },
                Control::kEventValueChanged);
        }
    }
    eng::AutoreleasePool::getInstance()->clear(); // the mates live in the group only
    m_frame.step();
    // The tap selects the first radio, the group deselects the selected mate, and that mate's
    // handler releases the group while its members are still being walked. The tapped radio itself
    // is also held by the scene.
    tap(50, 50);
    EXPECT_TRUE(tapped->isSelected());
    EXPECT_EQ(group->getChildrenCount(), 0);
    // Another frame has to run with the mates gone.
    m_frame.step();
}

// Scripts hear of a missing check image or title label through the engine's
// assertion.
TEST_F(RadioTest, MissingPartsAreAssertionsForTheScript) {
    openScripts();
    // pcall catches the assertion as a Lua error and its text goes into a global. The checks
    // search for the expected words within it, so anything the engine puts around them does not
    // matter.
    runLua(R"(
        local ok, message = pcall(function() ControlRadio:create(nil) end)
        noRadio = tostring(message)
        ok, message = pcall(function() ControlRadio:new():setTitleLabelForState(nil, 1) end)
        noLabel = tostring(message)
    )");
    EXPECT_NE(luaGlobal("noRadio").find("radio sprite must be not null"), std::string::npos)
        << luaGlobal("noRadio");
    EXPECT_NE(luaGlobal("noLabel").find("Object is nullptr!"), std::string::npos)
        << luaGlobal("noLabel");
}

} // namespace
