#include "engine/scene/ActionManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Action.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TrackedRef.h"

namespace {

using eng::Action;
using eng::ActionManager;
using eng::Director;
using eng::Node;

using Log = std::vector<std::string>;

// An action that writes "name:step" / "name:stop" to a shared log, is done
// after `stepsToDone` steps (never with 0), runs `onStep` after each step
// and reports its destruction.
class ScriptedAction : public Action {
public:
    ScriptedAction(std::string name, Log* log, int stepsToDone = 0)
        : m_name(std::move(name)), m_log(log), m_stepsToDone(stepsToDone) {}
    ~ScriptedAction() override {
        if (destroyed) *destroyed = true;
    }
    Action* clone() const override { return new ScriptedAction(m_name, m_log, m_stepsToDone); }
    bool isDone() const override { return m_stepsToDone > 0 && steps >= m_stepsToDone; }
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        m_log->push_back(m_name + ":start");
    }
    void step(float) override {
        ++steps;
        m_log->push_back(m_name + ":step");
        if (onStep) onStep(this);
    }
    void stop() override {
        m_log->push_back(m_name + ":stop");
        Action::stop();
    }

    int steps = 0;
    bool* destroyed = nullptr;
    std::function<void(ScriptedAction*)> onStep;

private:
    std::string m_name;
    Log* m_log;
    int m_stepsToDone;
};

class ActionManagerTest : public ::testing::Test {
public:
    void TearDown() override {
        Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    // A running node of the director's tree, kept by the test.
    Node* runningNode() {
        Node* node = Node::create();
        node->retain();
        node->onEnter();
        nodes.push_back(node);
        return node;
    }

    // A new action run on `target`; the manager holds the only reference.
    ScriptedAction* run(Node* target, const std::string& name, int stepsToDone = 0) {
        auto* action = new ScriptedAction(name, &log, stepsToDone);
        target->runAction(action);
        action->release();
        return action;
    }

    void frame() { Director::getInstance()->mainLoop(1.0f / 60); }

    ~ActionManagerTest() override {
        for (Node* node : nodes)
            node->release();
    }

    Log log;
    std::vector<Node*> nodes;
    ActionManager* manager() { return Director::getInstance()->getActionManager(); }
};

// While running, the manager holds the action and its target; a done
// action is stopped, then released, and the target once its last action
// went.
TEST_F(ActionManagerTest, DoneActionsAreStoppedThenReleasedWithTheirTarget) {
    Node* node = Node::create();
    bool nodeGone = false;
    node->setUserObject(new mobrel_test::TrackedRef(&nodeGone));
    node->getUserObject()->release();
    node->onEnter();
    bool actionGone = false;
    ScriptedAction* action = run(node, "a", 2);
    action->destroyed = &actionGone;
    EXPECT_EQ(action->getTarget(), node);
    EXPECT_EQ(action->getOriginalTarget(), node);

    frame(); // drains the node's autorelease: the manager keeps it
    EXPECT_FALSE(nodeGone);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->onExit();
    node->onEnter();
    frame();
    EXPECT_EQ(log, (Log{"a:start", "a:step", "a:step", "a:stop"}));
    EXPECT_TRUE(actionGone);
    EXPECT_TRUE(nodeGone);
}

// Targets step in the order they first got an action, each target's
// actions in the order they were run; actions step before the updates of
// the frame.
TEST_F(ActionManagerTest, StepOrderAndActionsBeforeUpdates) {
    Node* first = runningNode();
    Node* second = runningNode();
    run(second, "s1");
    run(first, "f1");
    run(second, "s2");
    Director::getInstance()->getScheduler()->scheduleUpdate(
        this, INT_MIN + 1, false, [this](float) { log.push_back("update"); });
    log.clear();
    frame();
    EXPECT_EQ(log, (Log{"s1:step", "s2:step", "f1:step", "update"}));
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

// What an action may do to the manager while it steps, and what the rest
// of the frame then does.
TEST_F(ActionManagerTest, ActionsChangingTheManagerWhileStepping) {
    const struct {
        const char* name;
        std::function<void(ActionManagerTest*, Node* node, Node* other, ScriptedAction* self)>
            change;
        Log frameOne;
        Log frameTwo;
        size_t actionsLeft;
    } kCases[] = {
        {"removes itself",
         [](ActionManagerTest*, Node*, Node*, ScriptedAction* self) {
             self->getTarget()->stopAction(self);
         },
         {"a:step", "a:stop", "b:step", "o:step"},
         {"b:step", "o:step"},
         1},
        {"removes a later action",
         [](ActionManagerTest*, Node* node, Node*, ScriptedAction*) { node->stopActionByTag(2); },
         {"a:step", "b:stop", "o:step"},
         {"a:step", "o:step"},
         1},
        {"removes all of its target's",
         [](ActionManagerTest*, Node* node, Node*, ScriptedAction*) { node->stopAllActions(); },
         {"a:step", "a:stop", "b:stop", "o:step"},
         {"o:step"},
         0},
        {"removes the other target's",
         [](ActionManagerTest*, Node*, Node* other, ScriptedAction*) { other->stopAllActions(); },
         {"a:step", "o:stop", "b:step"},
         {"a:step", "b:step"},
         2},
        {"adds an action",
         [](ActionManagerTest* test, Node* node, Node*, ScriptedAction* self) {
             if (self->steps == 1) test->run(node, "new");
         },
         {"a:step", "new:start", "b:step", "o:step"},
         {"a:step", "b:step", "new:step", "o:step"},
         3},
        {"removes every action",
         [](ActionManagerTest* test, Node*, Node*, ScriptedAction*) {
             test->manager()->removeAllActions();
         },
         {"a:step", "a:stop", "b:stop", "o:stop"},
         {},
         0},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        Node* node = runningNode();
        Node* other = runningNode();
        ScriptedAction* a = run(node, "a");
        ScriptedAction* b = run(node, "b");
        b->setTag(2);
        run(other, "o");
        bool aGone = false;
        a->destroyed = &aGone;
        a->onStep = [this, &testCase, node, other](ScriptedAction* self) {
            testCase.change(this, node, other, self);
        };
        log.clear();
        frame();
        EXPECT_EQ(log, testCase.frameOne);
        log.clear();
        frame();
        EXPECT_EQ(log, testCase.frameTwo);
        EXPECT_EQ(node->getNumberOfRunningActions(), testCase.actionsLeft);
        node->stopAllActions();
        other->stopAllActions();
        EXPECT_TRUE(aGone);
    }
}

// Running an action that runs already is refused with one log line; so is
// a missing action. Lookups by tag find only running actions.
TEST_F(ActionManagerTest, RefusalsAndLookups) {
    Node* node = runningNode();
    Node* other = runningNode();
    ScriptedAction* action = run(node, "a");
    action->setTag(5);
    {
        mobrel_test::CapturedOutput output(1);
        other->runAction(action);
        manager()->addAction(nullptr, node, false);
        EXPECT_EQ(node->runAction(nullptr), nullptr);
        std::string text = output.text();
        EXPECT_NE(text.find("already running"), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    }
    EXPECT_EQ(action->getTarget(), node);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(5), action);
    EXPECT_EQ(other->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getActionByTag(6), nullptr);
    node->stopActionByTag(6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(log, (Log{"a:start", "a:stop"})) << "removal stops the action, once";
}

// A paused target's actions neither step nor finish; resuming picks up.
TEST_F(ActionManagerTest, PausedTargetsWait) {
    Node* node = runningNode();
    run(node, "a", 2);
    manager()->pauseTarget(node);
    frame();
    frame();
    EXPECT_EQ(log, (Log{"a:start"}));
    manager()->resumeTarget(node);
    frame();
    frame();
    EXPECT_EQ(log, (Log{"a:start", "a:step", "a:step", "a:stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The director's end releases every action and target still running.
TEST_F(ActionManagerTest, DirectorEndReleasesActionsAndTargets) {
    Node* node = Node::create();
    bool nodeGone = false;
    node->setUserObject(new mobrel_test::TrackedRef(&nodeGone));
    node->getUserObject()->release();
    bool actionGone = false;
    run(node, "a")->destroyed = &actionGone;
    eng::AutoreleasePool::getInstance()->clear();
    Director::destroyInstance();
    EXPECT_TRUE(actionGone);
    EXPECT_TRUE(nodeGone);
}

} // namespace
