#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/GLFrame.h"

namespace {

using eng::Director;
using eng::Event;
using eng::EventKeyboard;
using eng::EventListenerKeyboard;
using eng::EventListenerTouchOneByOne;
using eng::EventTouch;
using eng::Node;
using eng::Touch;
using eng::Vec2;
using Code = EventTouch::EventCode;

// Listeners that write "name:phase:id" for every callback; each claims the
// touches its `claims` predicate accepts.
class TouchDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        director()->runWithScene(scene);
        director()->mainLoop(0);
    }
    void TearDown() override {
        Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    static Director* director() { return Director::getInstance(); }
    static eng::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    EventListenerTouchOneByOne* recorder(const std::string& name, bool claims = true,
                                         bool swallows = false) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        auto record = [this, name](const char* phase, Touch* touch) {
            calls.push_back(name + ":" + phase + ":" + std::to_string(touch->getID()));
        };
        listener->onTouchBegan = [record, claims](Touch* touch, Event*) {
            record("began", touch);
            return claims;
        };
        listener->onTouchMoved = [record](Touch* touch, Event*) { record("moved", touch); };
        listener->onTouchEnded = [record](Touch* touch, Event*) { record("ended", touch); };
        listener->onTouchCancelled = [record](Touch* touch, Event*) { record("cancelled", touch); };
        return listener;
    }

    EventListenerTouchOneByOne* onNode(Node* node, const std::string& name, bool claims = true,
                                       bool swallows = false) {
        EventListenerTouchOneByOne* listener = recorder(name, claims, swallows);
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    EventListenerTouchOneByOne* fixed(int priority, const std::string& name, bool claims = true,
                                      bool swallows = false) {
        EventListenerTouchOneByOne* listener = recorder(name, claims, swallows);
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    Node* child(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    void send(Code code, const std::vector<Touch*>& touches) {
        EventTouch event(code, touches);
        dispatcher()->dispatchEvent(&event);
    }

    // A touch of `id` through its phases: each letter of `phases` is one
    // event (b began, m moved, e ended, c cancelled).
    void drive(int id, const std::string& phases) {
        Touch* touch = Touch::create(id, {10, 10});
        for (char phase : phases) {
            Code code = phase == 'b'   ? Code::BEGAN
                        : phase == 'm' ? Code::MOVED
                        : phase == 'e' ? Code::ENDED
                                       : Code::CANCELLED;
            send(code, {touch});
        }
    }

    eng::Scene* scene = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// A node's listener given a fixed priority leaves the drawing order (a modal
// layer puts itself in front of everything this way) and comes back to it
// with 0; the node's destructor still takes it along.
TEST_F(TouchDispatchTest, SetPriorityMovesARegisteredListener) {
    Node* back = child(scene);
    Node* front = child(scene);
    EventListenerTouchOneByOne* modal = onNode(back, "modal");
    onNode(front, "front");
    fixed(-5, "early");
    fixed(5, "late");
    dispatcher()->setPriority(modal, -1000);
    drive(1, "b");
    dispatcher()->setPriority(modal, 10);
    drive(2, "b");
    dispatcher()->setPriority(modal, 0);
    drive(3, "b");
    EXPECT_EQ(calls, (Calls{"modal:began:1", "early:began:1", "front:began:1", "late:began:1",
                            "early:began:2", "front:began:2", "late:began:2", "modal:began:2",
                            "early:began:3", "front:began:3", "modal:began:3", "late:began:3"}));
    calls.clear();
    dispatcher()->setPriority(modal, -1000);
    back->removeFromParent();
    eng::AutoreleasePool::getInstance()->clear();
    drive(4, "b");
    EXPECT_EQ(calls, (Calls{"early:began:4", "front:began:4", "late:began:4"}));
}

// Fixed below 0, then the scene graph front-most first (a child at z < 0 is
// drawn before its parent, a later sibling after an earlier one), then fixed
// above 0; equal fixed priorities keep their registration order.
TEST_F(TouchDispatchTest, FixedAndSceneGraphPrioritiesInterleave) {
    Node* back = child(scene);
    Node* front = child(scene);
    Node* underFront = child(front, -1);
    Node* raised = child(scene, 5);
    fixed(2, "fixed2");
    onNode(back, "back", false);
    fixed(-3, "fixed-3", false);
    onNode(raised, "raised", false);
    onNode(underFront, "underFront", false);
    onNode(front, "front", false);
    fixed(-3, "fixed-3b", false);
    fixed(1, "fixed1", false);
    drive(1, "b");
    EXPECT_EQ(calls,
              (Calls{"fixed-3:began:1", "fixed-3b:began:1", "raised:began:1", "front:began:1",
                     "underFront:began:1", "back:began:1", "fixed1:began:1", "fixed2:began:1"}));
}

// Reordering the tree reorders the listeners at the next touch.
TEST_F(TouchDispatchTest, SceneGraphOrderFollowsTheTreeAtEachTouch) {
    Node* first = child(scene);
    Node* second = child(scene);
    onNode(first, "first", false);
    onNode(second, "second", false);
    drive(1, "b");
    scene->reorderChild(first, 1);
    drive(2, "b");
    EXPECT_EQ(calls, (Calls{"second:began:1", "first:began:1", "first:began:2", "second:began:2"}));
}

// Nodes that are not drawn get nothing: invisible (or below an invisible
// node), never added, or in a scene that is not the running one.
TEST_F(TouchDispatchTest, NodesThatAreNotDrawnGetNothing) {
    Node* hidden = child(scene);
    hidden->setVisible(false);
    Node* belowHidden = child(hidden);
    Node* loose = Node::create();
    eng::Scene* other = eng::Scene::create();
    Node* elsewhere = child(other);
    Node* shown = child(scene);
    onNode(hidden, "hidden");
    onNode(belowHidden, "belowHidden");
    onNode(loose, "loose");
    onNode(elsewhere, "elsewhere");
    onNode(shown, "shown");
    drive(1, "bme");
    EXPECT_EQ(calls, (Calls{"shown:began:1", "shown:moved:1", "shown:ended:1"}));
    calls.clear();
    hidden->setVisible(true);
    drive(2, "b");
    EXPECT_EQ(calls, (Calls{"shown:began:2", "belowHidden:began:2", "hidden:began:2"}));
}

// A drag claimed by a node finishes even when the node is hidden meanwhile;
// the next touch no longer reaches it.
TEST_F(TouchDispatchTest, ClaimedDragOutlivesHidingTheNode) {
    Node* node = child(scene);
    onNode(node, "node");
    Touch* touch = Touch::create(1, {});
    send(Code::BEGAN, {touch});
    node->setVisible(false);
    send(Code::MOVED, {touch});
    send(Code::ENDED, {touch});
    drive(2, "b");
    EXPECT_EQ(calls, (Calls{"node:began:1", "node:moved:1", "node:ended:1"}));
}

struct ClaimCase {
    const char* name;
    bool upperClaims;
    bool upperSwallows;
    Calls expected;
};

class ClaimTest : public TouchDispatchTest, public ::testing::WithParamInterface<ClaimCase> {};

// Only claimants get the later phases; a swallowing claimant hides the
// touch from the listeners after it, a swallowing listener that does not
// claim hides nothing.
TEST_P(ClaimTest, LaterPhasesGoToClaimants) {
    const ClaimCase& c = GetParam();
    fixed(1, "upper", c.upperClaims, c.upperSwallows);
    fixed(2, "lower");
    drive(7, "bme");
    EXPECT_EQ(calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimTest,
    ::testing::Values(
        ClaimCase{"BothClaim",
                  true,
                  false,
                  {"upper:began:7", "lower:began:7", "upper:moved:7", "lower:moved:7",
                   "upper:ended:7", "lower:ended:7"}},
        ClaimCase{"UpperSwallows", true, true, {"upper:began:7", "upper:moved:7", "upper:ended:7"}},
        ClaimCase{"UpperRefuses",
                  false,
                  false,
                  {"upper:began:7", "lower:began:7", "lower:moved:7", "lower:ended:7"}},
        ClaimCase{"UpperRefusesAndWouldSwallow",
                  false,
                  true,
                  {"upper:began:7", "lower:began:7", "lower:moved:7", "lower:ended:7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A listener removed by an earlier one is not called again, neither for the
// began under way nor for the phases of a touch it had claimed; one added
// meanwhile waits for the next touch.
TEST_F(TouchDispatchTest, ListenerRemovedWhileDispatchingIsNotCalledAgain) {
    EventListenerTouchOneByOne* victim = fixed(3, "victim");
    EventListenerTouchOneByOne* remover = fixed(1, "remover");
    EventListenerTouchOneByOne* added = nullptr;
    remover->onTouchBegan = [&](Touch* touch, Event*) {
        calls.push_back("remover:began:" + std::to_string(touch->getID()));
        if (touch->getID() == 1) {
            dispatcher()->removeEventListener(victim);
            added = fixed(2, "added");
        }
        return true;
    };
    remover->onTouchMoved = [&](Touch*, Event*) {
        calls.push_back("remover:moved");
        dispatcher()->removeEventListener(added);
    };
    drive(1, "bm");
    drive(2, "bme");
    EXPECT_EQ(calls, (Calls{"remover:began:1", "remover:moved", "remover:began:2", "remover:moved",
                            "remover:ended:2"}));
    EXPECT_FALSE(victim->isRegistered());
}

// A claimed touch that the listener removes itself from mid-drag reaches it
// no more, and its other claimant still gets every phase.
TEST_F(TouchDispatchTest, ClaimantRemovingItselfMidDragGetsNoMore) {
    EventListenerTouchOneByOne* quitter = fixed(1, "quitter");
    quitter->onTouchMoved = [&](Touch*, Event*) {
        calls.push_back("quitter:moved");
        dispatcher()->removeEventListener(quitter);
    };
    fixed(2, "stayer");
    drive(4, "bmme");
    EXPECT_EQ(calls, (Calls{"quitter:began:4", "stayer:began:4", "quitter:moved", "stayer:moved:4",
                            "stayer:moved:4", "stayer:ended:4"}));
}

// A cancel ends the drag: cancelled, never ended, and later phases of the id
// reach nobody until a new began.
TEST_F(TouchDispatchTest, TouchCancelledMidDrag) {
    fixed(1, "drag");
    drive(3, "bmcme");
    EXPECT_EQ(calls, (Calls{"drag:began:3", "drag:moved:3", "drag:cancelled:3"}));
}

// Two fingers are claimed and swallowed each on its own: the left listener
// takes only touches on the left half, the one below gets the other finger.
TEST_F(TouchDispatchTest, TwoTouchesAtOnceAreIndependent) {
    EventListenerTouchOneByOne* left = fixed(1, "left", true, true);
    left->onTouchBegan = [this](Touch* touch, Event*) {
        calls.push_back("left:began:" + std::to_string(touch->getID()));
        return touch->getLocation().x < 50;
    };
    fixed(2, "any", true, true);
    Touch* a = Touch::create(1, {10, 10});
    Touch* b = Touch::create(2, {90, 10});
    send(Code::BEGAN, {a, b});
    a->moveTo({20, 10});
    b->moveTo({80, 10});
    send(Code::MOVED, {a, b});
    send(Code::ENDED, {a});
    send(Code::MOVED, {b});
    send(Code::ENDED, {b});
    EXPECT_EQ(calls, (Calls{"left:began:1", "left:began:2", "any:began:2", "left:moved:1",
                            "any:moved:2", "left:ended:1", "any:moved:2", "any:ended:2"}));
}

// stopPropagation on the one-touch event stops that touch only.
TEST_F(TouchDispatchTest, StoppingOneTouchLeavesTheOther) {
    EventListenerTouchOneByOne* stopper = fixed(1, "stopper", false);
    stopper->onTouchBegan = [this](Touch* touch, Event* event) {
        calls.push_back("stopper:began:" + std::to_string(touch->getID()));
        if (touch->getID() == 1) event->stopPropagation();
        return false;
    };
    fixed(2, "after");
    send(Code::BEGAN, {Touch::create(1, {}), Touch::create(2, {})});
    EXPECT_EQ(calls, (Calls{"stopper:began:1", "stopper:began:2", "after:began:2"}));
}

// A node's listeners go with the node, even while a touch it claimed is down.
TEST_F(TouchDispatchTest, DestroyedNodeTakesItsListenersAlong) {
    Node* node = child(scene);
    EventListenerTouchOneByOne* listener = onNode(node, "node");
    listener->retain();
    Touch* touch = Touch::create(5, {});
    send(Code::BEGAN, {touch});
    scene->removeChild(node);
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_FALSE(listener->isRegistered());
    send(Code::MOVED, {touch});
    EXPECT_EQ(calls, (Calls{"node:began:5"}));
    listener->release();
}

// Keys reach the keyboard listeners by priority, pressed and released apart.
TEST_F(TouchDispatchTest, KeysReachKeyboardListeners) {
    auto keyName = [](EventKeyboard::KeyCode code) {
        return code == EventKeyboard::KeyCode::KEY_BACK ? "back" : "menu";
    };
    auto* first = EventListenerKeyboard::create();
    first->onKeyPressed = [&](EventKeyboard::KeyCode code, Event* event) {
        calls.push_back(std::string("first:pressed:") + keyName(code));
        if (code == EventKeyboard::KeyCode::KEY_MENU) event->stopPropagation();
    };
    auto* second = EventListenerKeyboard::create();
    second->onKeyPressed = [&](EventKeyboard::KeyCode code, Event*) {
        calls.push_back(std::string("second:pressed:") + keyName(code));
    };
    second->onKeyReleased = [&](EventKeyboard::KeyCode code, Event*) {
        calls.push_back(std::string("second:released:") + keyName(code));
    };
    dispatcher()->addEventListenerWithFixedPriority(second, 2);
    dispatcher()->addEventListenerWithSceneGraphPriority(first, child(scene));
    director()->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, true);
    director()->handleKeyEvent(EventKeyboard::KeyCode::KEY_BACK, false);
    director()->handleKeyEvent(EventKeyboard::KeyCode::KEY_MENU, true);
    EXPECT_EQ(calls, (Calls{"first:pressed:back", "second:pressed:back", "second:released:back",
                            "first:pressed:menu"}));
}

// The director's raw input: screen pixels with the origin at the top left
// become design points with the origin at the bottom left, and each touch
// keeps its start, previous location and delta.
TEST(DirectorTouchInputTest, ScreenPixelsBecomeDesignPoints) {
    mobrel::test::GLFrame frame(200, 100);
    if (!frame.ready()) GTEST_SKIP() << "no GL context";
    Director* director = Director::getInstance();
    director->getOpenGLView()->setDesignResolutionSize(400, 400, eng::ResolutionPolicy::ExactFit);
    frame.show(eng::Scene::create());
    frame.step();
    std::vector<std::string> seen;
    auto describe = [&](const char* phase, Touch* touch) {
        auto point = [](Vec2 p) {
            return std::to_string(static_cast<int>(p.x)) + "," +
                   std::to_string(static_cast<int>(p.y));
        };
        seen.push_back(std::string(phase) + " " + std::to_string(touch->getID()) + " at " +
                       point(touch->getLocation()) + " from " +
                       point(touch->getPreviousLocation()) + " start " +
                       point(touch->getStartLocation()) + " delta " + point(touch->getDelta()));
    };
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        describe("began", touch);
        return true;
    };
    listener->onTouchMoved = [&](Touch* touch, Event*) { describe("moved", touch); };
    listener->onTouchEnded = [&](Touch* touch, Event*) { describe("ended", touch); };
    listener->onTouchCancelled = [&](Touch* touch, Event*) { describe("cancelled", touch); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    int ids[] = {3, 4};
    float xs[] = {50, 100};
    float ys[] = {25, 100};
    director->handleTouchesBegin(2, ids, xs, ys);
    float movedXs[] = {60};
    float movedYs[] = {0};
    director->handleTouchesMove(1, ids, movedXs, movedYs);
    director->handleTouchesEnd(1, ids, movedXs, movedYs);
    // Ended already, or never began: dropped.
    director->handleTouchesMove(1, ids, movedXs, movedYs);
    int unknown[] = {9};
    director->handleTouchesEnd(1, unknown, xs, ys);
    // A second began for an id that is still down cancels the first.
    director->handleTouchesBegin(1, ids + 1, xs, ys);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "began 3 at 100,300 from 100,300 start 100,300 delta 0,0",
                        "began 4 at 200,0 from 200,0 start 200,0 delta 0,0",
                        "moved 3 at 120,400 from 100,300 start 100,300 delta 20,100",
                        "ended 3 at 120,400 from 120,400 start 100,300 delta 0,0",
                        "cancelled 4 at 200,0 from 200,0 start 200,0 delta 0,0",
                        "began 4 at 100,300 from 100,300 start 100,300 delta 0,0",
                    }));
}

} // namespace
