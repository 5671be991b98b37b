/*
 * Checks how scene nodes behave in a tree: entering and leaving, script events, scheduling and
 * actions, child order, transforms, and colour passed down from parents. Most tests build a small
 * tree by hand, drive it with direct lifecycle or visit calls or with main loop frames, then
 * compare recorded results. Script events travel from the node through a global hook into a vector
 * owned by the running fixture, while probe nodes and counting actions keep their own counters.
 * Nodes start out owned by the autorelease pool, so a test that empties the pool or outlives a
 * removal must first retain what it still needs. Teardown detaches the hook before it destroys the
 * director and empties the pool.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Action.h"
#include "engine/scene/ColorNode.h"
#include "engine/scene/Director.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TrackedRef.h"

namespace {

using eng::Director;
using eng::Mat4;
using eng::Node;
using eng::Vec2;

// Lifecycle events as the script layer sees them: "name:event", and
// "name:release" when the node lets its handler go.
std::vector<std::string>* g_events = nullptr;
// Maps handler ids to the names used in expected lists. Looking up an unknown id inserts an empty
// name, so register the name before the handler can fire.
std::map<int, std::string> g_handlerNames;

// A null event is the node giving up its handler, so it is written as "release": handler 1 named
// "root" with a null event gives "root:release". With no sink set, the event is dropped, which
// lets a test mute a stretch of setup.
void recordScriptEvent(Node*, int handler, const char* event) {
    if (g_events) g_events->push_back(g_handlerNames[handler] + ":" + (event ? event : "release"));
}

// A node that records what reaches it: the flags of each draw (and its
// place in the draw order), every update.
class ProbeNode : public Node {
public:
    // The caller gets no reference of its own: the pool holds the only one until a parent or a
    // retain adds another. Nodes given the same `drawn` vector write one common draw order.
    static ProbeNode* create(const std::string& name, std::vector<std::string>* drawn = nullptr) {
        auto* node = new ProbeNode(name, drawn);
        node->autorelease();
        return node;
    }
    // Never touches the renderer, which is why the tests can visit a tree with a null one.
    void draw(eng::Renderer*, const Mat4&, uint32_t flags) override {
        lastFlags = flags;
        if (m_drawn) m_drawn->push_back(getName());
    }
    // Counts before calling back, so an update in which the node removes itself is still counted.
    void update(float dt) override {
        ++updates;
        if (onUpdate) onUpdate(this, dt);
    }

    uint32_t lastFlags = 0;
    int updates = 0;
    // Optional; an empty function is skipped. It receives the node itself, so a lambda needs no
    // capture to act on it.
    std::function<void(ProbeNode*, float)> onUpdate;

private:
    // Private, so that probes can only come from create and are already in the autorelease pool.
    ProbeNode(const std::string& name, std::vector<std::string>* drawn) : m_drawn(drawn) {
        setName(name);
    }
    // Not owned and may be null. The vector has to outlive the last visit of the node.
    std::vector<std::string>* m_drawn;
};

// Never done; counts its steps.
class CountingAction : public eng::Action {
public:
    // Autoreleased like the nodes. A test that reads `steps` after the action has been stopped has
    // to retain it first.
    static CountingAction* create() {
        auto* action = new CountingAction();
        action->autorelease();
        return action;
    }
    // A clone is a fresh action with its count at zero, not a copy of the steps so far.
    Action* clone() const override { return create(); }
    // Since it never finishes, only an explicit stop such as cleanup can end it, so a count that
    // stands still means paused or stopped.
    bool isDone() const override { return false; }
    void step(float) override { ++steps; }
    int steps = 0;
};

// Gives each test an empty event list with the hook attached, and takes down the global state that
// nodes, actions and schedules leave behind.
class NodeTest : public ::testing::Test {
protected:
    // The sink and the names are ready before the hook is installed, so the first event already
    // finds both.
    void SetUp() override {
        g_events = &events;
        g_handlerNames.clear();
        Node::setScriptEventHook(&recordScriptEvent);
    }
    // The hook goes first: nodes destroyed by the two last steps would otherwise report their
    // handler release into a list that belongs to a finished test.
    void TearDown() override {
        Node::setScriptEventHook(nullptr);
        g_events = nullptr;
        Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    // A node whose lifecycle events are recorded under `name`.
    Node* tracked(const std::string& name) {
        Node* node = ProbeNode::create(name);
        // Ids start at 1 because a node without a handler reports 0. The first tracked node gets
        // 1, the second 2; names are never erased during a test, so ids do not repeat.
        int handler = static_cast<int>(g_handlerNames.size()) + 1;
        g_handlerNames[handler] = name;
        node->registerScriptHandler(handler);
        return node;
    }

    // Runs one pass of the main loop, which steps actions and schedules by `dt` seconds without
    // waiting for real time.
    static void frame(float dt = 1.0f / 60) { Director::getInstance()->mainLoop(dt); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// Entering runs parent first, exiting children first; cleanup goes down
// the tree; every stage reaches the script handler.
TEST_F(NodeTest, LifecycleReachesTheTreeInOrder) {
    Node* root = tracked("root");
    Node* a = tracked("a");
    Node* b = tracked("b");
    root->addChild(a);
    root->addChild(b);
    a->addChild(tracked("a1"));

    // The root has no parent, so the test plays the part of whatever would enter it. The two
    // stages are separate passes over the tree, each depth first: "a1" comes before "b", and no
    // transition finish comes before the last enter.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(events, (Events{"root:enter", "a:enter", "a1:enter", "b:enter",
                              "root:enterTransitionFinish", "a:enterTransitionFinish",
                              "a1:enterTransitionFinish", "b:enterTransitionFinish"}));
    EXPECT_TRUE(a->getChildren()[0]->isRunning());

    // Drops the enter events so that the next comparison covers the way out only.
    events.clear();
    root->onExitTransitionDidStart();
    root->onExit();
    // Cleanup is a call of its own here; onExit alone does not trigger it. It visits the parent
    // before the children, the reverse of the two exit stages.
    root->cleanup();
    EXPECT_EQ(events,
              (Events{"a1:exitTransitionStart", "a:exitTransitionStart", "b:exitTransitionStart",
                      "root:exitTransitionStart", "a1:exit", "a:exit", "b:exit", "root:exit",
                      "root:cleanup", "a:cleanup", "a1:cleanup", "b:cleanup"}));
    EXPECT_FALSE(root->isRunning());
    EXPECT_FALSE(a->getChildren()[0]->isRunning());
}

// A child that joins a running tree is entered at once (with its own
// children); leaving it exits it, and cleans it up only when asked.
TEST_F(NodeTest, JoiningAndLeavingARunningTree) {
    const struct {
        bool cleanup;
        Events expected;
    } kCases[] = {
        {true, {"child:exitTransitionStart", "child:exit", "child:cleanup"}},
        {false, {"child:exitTransitionStart", "child:exit"}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.cleanup ? "with cleanup" : "without cleanup");
        Node* root = Node::create();
        root->onEnter();
        root->onEnterTransitionDidFinish();
        // Needed for the second case, which would otherwise start with the events of the first.
        events.clear();
        Node* child = tracked("child");
        // Keeps the child valid for the checks after the removal, whoever else lets go of it.
        child->retain();
        root->addChild(child);
        // The root has finished its own transition, so the child gets both stages inside addChild.
        EXPECT_EQ(events, (Events{"child:enter", "child:enterTransitionFinish"}));
        EXPECT_TRUE(child->isRunning());
        EXPECT_EQ(child->getParent(), root);

        events.clear();
        child->removeFromParentAndCleanup(testCase.cleanup);
        EXPECT_EQ(events, testCase.expected);
        EXPECT_EQ(child->getParent(), nullptr);
        EXPECT_EQ(root->getChildrenCount(), 0u);
        child->release();
        // Leaves the root stopped, and by now childless, before the next case builds a new one.
        root->onExit();
    }
}

// A node that joins while its parent is still entering gets its
// enterTransitionFinish once, from the parent, not twice.
TEST_F(NodeTest, ChildAddedDuringEnterFinishesTheTransitionOnce) {
    Node* root = tracked("root");
    Node* late = tracked("late");
    late->retain();
    // Mutes the recorder while the root enters, so the expected list can begin with the late
    // child.
    g_events = nullptr;
    root->onEnter();
    g_events = &events;
    // The root is running but its transition is not finished, so addChild delivers only "enter".
    // The finish then arrives with the root's own pass on the next line.
    root->addChild(late);
    root->onEnterTransitionDidFinish();
    EXPECT_EQ(events,
              (Events{"late:enter", "root:enterTransitionFinish", "late:enterTransitionFinish"}));
    root->onExit();
    late->release();
}

// Replacing or dropping a handler, and the node's end, tell the script
// layer so that it can release the handler.
TEST_F(NodeTest, ScriptHandlerIsReleasedWhenReplacedOrWithTheNode) {
    // Names the two ids directly, as this test chooses its own handler numbers instead of using
    // tracked().
    g_handlerNames[7] = "first";
    g_handlerNames[8] = "second";
    Node* node = Node::create();
    node->retain();
    node->registerScriptHandler(7);
    // Overwriting 7 with 8 reports the release of 7 at once; 8 stays with the node.
    node->registerScriptHandler(8);
    EXPECT_EQ(events, (Events{"first:release"}));
    EXPECT_EQ(node->getScriptHandler(), 8);
    // Two references exist, the test's and the pool's. This drops the first and clearing the pool
    // drops the second, so the destructor runs and reports handler 8.
    node->release();
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(events, (Events{"first:release", "second:release"}));

    events.clear();
    Node* other = Node::create();
    other->registerScriptHandler(7);
    other->unregisterScriptHandler();
    // The second call finds no handler and must stay silent, or the script layer would release the
    // same handler twice.
    other->unregisterScriptHandler();
    EXPECT_EQ(other->getScriptHandler(), 0);
    EXPECT_EQ(events, (Events{"first:release"}));
}

// A child that removes itself in its own update is gone after the frame;
// its parent and the scheduler carry on.
TEST_F(NodeTest, ChildRemovingItselfInItsUpdate) {
    Node* root = Node::create();
    root->retain();
    root->onEnter();
    bool destroyed = false;
    ProbeNode* leaving = ProbeNode::create("leaving");
    leaving->setUserObject(new mobrel_test::TrackedRef(&destroyed));
    // The node holds its own reference to the object, so giving up the creator's one ties the
    // object's life to the node. `destroyed` then tells when the node itself is gone.
    leaving->getUserObject()->release();
    // The default removal is used, made from inside the scheduler's own pass over the updates.
    leaving->onUpdate = [](ProbeNode* self, float) { self->removeFromParent(); };
    ProbeNode* staying = ProbeNode::create("staying");
    root->addChild(leaving);
    root->addChild(staying);
    leaving->scheduleUpdate();
    staying->scheduleUpdate();
    // Takes the pool's references away, so that nothing in the test keeps the leaving node alive
    // after its removal. The root survives through the retain above.
    eng::AutoreleasePool::getInstance()->clear();

    frame();
    // From here on `leaving` points to a destroyed node and must not be used.
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{staying}));
    frame();
    // Two frames, two updates: the removal in the first frame neither skipped the sibling nor
    // updated it twice.
    EXPECT_EQ(staying->updates, 2);
    root->onExit();
    root->release();
}

// A child that, while its parent exits, removes itself and a sibling that
// has not exited yet: each exits once, both are released.
TEST_F(NodeTest, ChildrenRemovedDuringTheParentsExit) {
    Node* root = tracked("root");
    Node* first = tracked("first");
    Node* second = tracked("second");
    root->addChild(first);
    root->addChild(second);
    root->onEnter();
    events.clear();
    // Replaces the fixture's hook but still records through it, before acting, so the list shows
    // the event ahead of what it causes. The null check matters because a std::string cannot be
    // built from the null event of a release. TearDown removes this hook too.
    Node::setScriptEventHook([](Node* node, int handler, const char* event) {
        recordScriptEvent(node, handler, event);
        if (event && std::string(event) == "exit" && node->getName() == "first") {
            Node* parent = node->getParent();
            // The sibling is still running, so its removal takes it through both exit stages and
            // cleanup.
            parent->removeChildByName("second");
            // This node has already exited, so its removal adds only the cleanup. The root's walk
            // over its children must cope with both of them vanishing in the middle of it.
            node->removeFromParent();
        }
    });
    root->onExit();
    EXPECT_EQ(events, (Events{"first:exit", "second:exitTransitionStart", "second:exit",
                              "second:cleanup", "first:cleanup", "root:exit"}));
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

// cleanup stops the actions and schedules of the node and of its
// descendants; a removal without cleanup keeps them (paused).
TEST_F(NodeTest, CleanupStopsActionsAndSchedulesDownTheTree) {
    Node* root = Node::create();
    root->retain();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    root->onEnter();
    CountingAction* childAction = CountingAction::create();
    CountingAction* grandchildAction = CountingAction::create();
    child->runAction(childAction);
    grandchild->runAction(grandchildAction);
    int ticks = 0;
    // An interval of 0 fires on every frame. The lambda refers to a local, so the schedule has to
    // be gone before this function returns; the cleanup below sees to that.
    grandchild->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    frame();
    EXPECT_EQ(childAction->steps, 1);
    EXPECT_EQ(grandchildAction->steps, 1);
    EXPECT_EQ(ticks, 1);

    // The child must outlive its removal, and the actions must outlive the cleanup that drops
    // them, because their counters are read afterwards.
    child->retain();
    childAction->retain();
    grandchildAction->retain();
    // Without cleanup the action and the schedule stay registered, but a frame no longer moves
    // them: the tick count remains 1.
    root->removeChild(child, false);
    frame();
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(grandchild->isScheduled("tick"));
    EXPECT_EQ(ticks, 1) << "paused while out of the running tree";

    // Cleanup reaches the grandchild although neither node is running at this point.
    child->cleanup();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(grandchild->isScheduled("tick"));
    // Joining the running root again would resume anything merely paused. The counts staying at 1
    // after another frame prove that the work was removed.
    root->addChild(child);
    frame();
    EXPECT_EQ(childAction->steps, 1);
    EXPECT_EQ(grandchildAction->steps, 1);
    EXPECT_EQ(ticks, 1);
    childAction->release();
    grandchildAction->release();
    child->release();
    root->onExit();
    root->release();
}

// Schedules and actions of a node that is not running wait for its
// onEnter, and stop again on onExit; pause/resume work while running.
TEST_F(NodeTest, SchedulesAndActionsRunOnlyWhileRunning) {
    ProbeNode* node = ProbeNode::create("node");
    CountingAction* action = CountingAction::create();
    // Both requests are accepted before the node has entered; the frame that follows must not run
    // them.
    node->runAction(action);
    node->scheduleUpdate();
    frame();
    EXPECT_EQ(action->steps, 0);
    EXPECT_EQ(node->updates, 0);

    node->onEnter();
    frame();
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(node->updates, 1);

    // The paused frame adds nothing and the resumed one adds one, so two frames take the counts
    // from 1 to 2. Missed frames are not made up for.
    node->pause();
    frame();
    node->resume();
    frame();
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(node->updates, 2);

    node->onExit();
    frame();
    EXPECT_EQ(action->steps, 2);
    EXPECT_EQ(node->updates, 2);
    // onExit only suspends the action and the update, so they are dropped here explicitly; this
    // node has no parent to do it.
    node->cleanup();
}

// Children sort by z, equal z by order of arrival; reorderChild (and
// setLocalZOrder) count as a new arrival. visit draws z < 0, the node,
// then the rest, and skips invisible nodes with their subtrees.
TEST_F(NodeTest, DrawOrderFollowsZThenArrival) {
    std::vector<std::string> drawn;
    Node* root = ProbeNode::create("root", &drawn);
    const struct {
        const char* name;
        // Each name carries the starting z of its node, so the expected lists can be read without
        // the table.
        int z;
    } kChildren[] = {{"a0", 0}, {"b-1", -1}, {"c0", 0}, {"d1", 1}, {"e-1", -1}, {"f0", 0}};
    for (const auto& child : kChildren)
        root->addChild(ProbeNode::create(child.name, &drawn), child.z);

    // The two nodes at -1 come before the root, then the three at 0 in order of arrival, then
    // "d1".
    root->visit(nullptr, Mat4(), 0);
    EXPECT_EQ(drawn, (Events{"b-1", "e-1", "root", "a0", "c0", "f0", "d1"}));

    drawn.clear();
    // Setting the z it already has still moves "a0" behind "c0" and "f0". "e-1" goes to z 2 and is
    // drawn last, so its name no longer tells its z.
    root->reorderChild(root->getChildByName("a0"), 0);
    root->getChildByName("b-1")->setLocalZOrder(-1);
    root->getChildByName("e-1")->setLocalZOrder(2);
    root->visit(nullptr, Mat4(), 0);
    EXPECT_EQ(drawn, (Events{"b-1", "root", "c0", "f0", "a0", "d1", "e-1"}));

    drawn.clear();
    root->getChildByName("c0")->setVisible(false);
    // The new child writes to the same list, so it would show up if visit went into a hidden
    // parent.
    root->getChildByName("f0")->addChild(ProbeNode::create("f0-child", &drawn));
    root->getChildByName("f0")->setVisible(false);
    root->visit(nullptr, Mat4(), 0);
    EXPECT_EQ(drawn, (Events{"b-1", "root", "a0", "d1", "e-1"}));
}

// A child with a parent, the node itself or an ancestor is refused with
// one log line; the tree stays as it was.
TEST_F(NodeTest, AddChildRefusesNodesThatCannotJoin) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* other = Node::create();
    root->addChild(child);
    // The root has no parent, so in the ancestor case only a walk up the tree can refuse it;
    // accepting it would close a cycle.
    const struct {
        const char* name;
        Node* parent;
        Node* candidate;
    } kCases[] = {{"has a parent", other, child},
                  {"itself", child, child},
                  {"its ancestor", child, root},
                  {"none", root, nullptr}};
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        // Opened anew for each case, so the line count below belongs to a single refused call.
        mobrel_test::CapturedOutput output(1);
        // The z of 3 is a marker: the child's z is still 0 at the end, so a refused call must not
        // store it.
        testCase.parent->addChild(testCase.candidate, 3);
        std::string text = output.text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find("Node::addChild"), std::string::npos) << text;
    }
    EXPECT_EQ(child->getParent(), root);
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{child}));
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getLocalZOrder(), 0);
}

// Children are found by tag and by name and removed through them; the
// destructor releases the children and the user object.
TEST_F(NodeTest, TagsNamesAndReleaseOfChildren) {
    Node* root = Node::create();
    root->retain();
    bool childGone = false;
    bool userObjectGone = false;
    Node* tagged = Node::create();
    tagged->setUserObject(new mobrel_test::TrackedRef(&childGone));
    // The setter took its own reference, so the node is now the only owner and the flag reports
    // the node's end.
    tagged->getUserObject()->release();
    root->addChild(tagged, 0, 42);
    root->addChild(Node::create(), 0, std::string("named"));
    root->setUserObject(new mobrel_test::TrackedRef(&userObjectGone));
    root->getUserObject()->release();
    // Leaves the children owned by the root alone, and the root by this test.
    eng::AutoreleasePool::getInstance()->clear();

    EXPECT_EQ(root->getChildByTag(42), tagged);
    // The invalid tag matches nothing, although the child "named" was added without a tag.
    EXPECT_EQ(root->getChildByTag(Node::kInvalidTag), nullptr);
    EXPECT_EQ(root->getChildByName("named")->getName(), "named");
    EXPECT_EQ(root->getChildByName("missing"), nullptr);
    root->removeChildByName("named");
    // No child has tag 7; such a removal changes nothing, so the count of 1 comes from the line
    // before.
    root->removeChildByTag(7);
    EXPECT_EQ(root->getChildrenCount(), 1u);

    Node* kept = root->getChildByTag(42);
    // With this extra reference the child outlives its parent. Its parent pointer must then be
    // null, not left pointing at the destroyed root.
    kept->retain();
    root->release();
    EXPECT_TRUE(userObjectGone);
    EXPECT_FALSE(childGone);
    EXPECT_EQ(kept->getParent(), nullptr);
    kept->release();
    EXPECT_TRUE(childGone);
}

// --- transforms ----------------------------------------------------------

struct TransformCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    // Runs after the node has joined the parent and may change either of them.
    std::function<void(Node* parent, Node* node)> setUp;
    Vec2 nodePoint;
    Vec2 worldPoint;
};

// Builds on NodeTest to get the same setup and teardown for each parameterised case.
class NodeTransformTest : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

// convertToWorldSpace maps a point of the node to the expected world
// point, and convertToNodeSpace maps it back.
TEST_P(NodeTransformTest, ConvertsBetweenNodeAndWorldSpace) {
    const TransformCase& testCase = GetParam();
    Node* parent = Node::create();
    Node* node = Node::create();
    parent->addChild(node);
    testCase.setUp(parent, node);

    Vec2 world = node->convertToWorldSpace(testCase.nodePoint);
    // A tolerance is needed because rotation and skew go through floating-point trigonometry.
    EXPECT_NEAR(world.x, testCase.worldPoint.x, 1e-4);
    EXPECT_NEAR(world.y, testCase.worldPoint.y, 1e-4);
    Vec2 back = node->convertToNodeSpace(testCase.worldPoint);
    EXPECT_NEAR(back.x, testCase.nodePoint.x, 1e-4);
    EXPECT_NEAR(back.y, testCase.nodePoint.y, 1e-4);
}

// The anchor is a fraction of the content size, and the position says where it lands. A 10 by 20
// node at (50, 50) therefore has its lower left corner at (45, 40).
void centred(Node* node, float width, float height, Vec2 position) {
    node->setContentSize({width, height});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(position);
}

// To work out a row by hand, take the point's offset from the anchor, scale, skew or turn it, add
// the position, then do the same for the parent. The y axis points up.
const TransformCase kTransformCases[] = {
    {"Position", [](Node*, Node* n) { n->setPosition(10, 20); }, {1, 1}, {11, 21}},
    {"AnchorAtTheCentre",
     [](Node*, Node* n) {
         centred(n, 10, 20, {50, 50});
     },
     {0, 0},
     {45, 40}},
    {"ScaleAroundTheAnchor",
     [](Node*, Node* n) {
         // The point (10, 10) lies (5, 5) from the anchor; doubled that is (10, 10), giving (60,
         // 60).
         centred(n, 10, 10, {50, 50});
         n->setScale(2);
     },
     {10, 10},
     {60, 60}},
    {"ScaleXYAroundTheAnchor",
     [](Node*, Node* n) {
         // The offset (-5, -5) becomes (-10, -15), one factor for each axis, giving (40, 35).
         centred(n, 10, 10, {50, 50});
         n->setScale(2, 3);
     },
     {0, 0},
     {40, 35}},
    {"Rotation90IsClockwise",
     [](Node*, Node* n) {
         // A clockwise quarter turn takes (x, y) to (y, -x), so (1, 0) becomes (0, -1) and ends at
         // (50, 49).
         n->setPosition(50, 50);
         n->setRotation(90);
     },
     {1, 0},
     {50, 49}},
    {"Rotation90AroundTheAnchor",
     [](Node*, Node* n) {
         // The point is (5, 0) from the anchor and turns to (0, -5), giving (50, 45).
         centred(n, 10, 10, {50, 50});
         n->setRotation(90);
     },
     {10, 5},
     {50, 45}},
    {"SkewXSlantsVerticals", [](Node*, Node* n) { n->setSkewX(45); }, {0, 10}, {10, 10}},
    {"SkewYSlantsHorizontals", [](Node*, Node* n) { n->setSkewY(45); }, {10, 0}, {10, 10}},
    {"IgnoredAnchorPutsTheCornerAtThePosition",
     [](Node*, Node* n) {
         // With the anchor in use the corner would be at (45, 45); ignoring it puts the corner
         // itself at the position.
         centred(n, 10, 10, {50, 50});
         n->ignoreAnchorPointForPosition(true);
     },
     {0, 0},
     {50, 50}},
    {"NestedParents",
     [](Node* p, Node* n) {
         // The child's position gives (6, 5), the parent's scale (12, 10) and its position (22,
         // 20). The child's offset is scaled as well.
         p->setPosition(10, 10);
         p->setScale(2);
         n->setPosition(5, 5);
     },
     {1, 0},
     {22, 20}},
    {"NestedRotatedParent",
     [](Node* p, Node* n) {
         // The child's position gives (10, 1), the parent's turn (1, -10) and its position (51,
         // 40).
         p->setPosition(50, 50);
         p->setRotation(90);
         n->setPosition(10, 0);
     },
     {0, 1},
     {51, 40}},
};

INSTANTIATE_TEST_SUITE_P(Cases, NodeTransformTest, ::testing::ValuesIn(kTransformCases),
                         [](const ::testing::TestParamInfo<TransformCase>& info) {
                             return std::string(info.param.name);
                         });

// The bounding box is the content rectangle's bounds in the parent.
TEST_F(NodeTest, BoundingBoxInTheParent) {
    // The anchor stays at (50, 50) in the first three cases. Turning by 90 swaps width and height,
    // so a 20 by 10 box starts at (40, 45); doubling gives 20 by 40 from (40, 30).
    const struct {
        const char* name;
        std::function<void(Node*)> change;
        eng::Rect expected;
    } kCases[] = {
        {"anchor at the centre", [](Node*) {}, {45, 40, 10, 20}},
        {"rotated 90", [](Node* n) { n->setRotation(90); }, {40, 45, 20, 10}},
        {"scaled 2", [](Node* n) { n->setScale(2); }, {40, 30, 20, 40}},
        {"anchor ignored",
         [](Node* n) { n->ignoreAnchorPointForPosition(true); },
         {50, 50, 10, 20}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        Node* node = Node::create();
        centred(node, 10, 20, {50, 50});
        testCase.change(node);
        eng::Rect box = node->getBoundingBox();
        EXPECT_NEAR(box.origin.x, testCase.expected.origin.x, 1e-4);
        EXPECT_NEAR(box.origin.y, testCase.expected.origin.y, 1e-4);
        EXPECT_NEAR(box.size.width, testCase.expected.size.width, 1e-4);
        EXPECT_NEAR(box.size.height, testCase.expected.size.height, 1e-4);
    }
}

// visit passes the transform-dirty flag down only from a node that changed:
// an unchanged subtree reuses its world matrix, a moved ancestor updates
// every descendant's.
TEST_F(NodeTest, WorldMatricesAreRecomputedOnlyBelowAChange) {
    ProbeNode* root = ProbeNode::create("root");
    ProbeNode* left = ProbeNode::create("left");
    ProbeNode* leftChild = ProbeNode::create("leftChild");
    ProbeNode* right = ProbeNode::create("right");
    root->addChild(left);
    root->addChild(right);
    left->addChild(leftChild);
    leftChild->setPosition(1, 2);

    // The caller passes no flags, so a dirty flag seen in draw comes from the nodes themselves. On
    // the first visit all of them count as changed.
    root->visit(nullptr, Mat4(), 0);
    for (ProbeNode* node : {root, left, leftChild, right})
        EXPECT_EQ(node->lastFlags, Node::kFlagTransformDirty) << node->getName();

    root->visit(nullptr, Mat4(), 0);
    for (ProbeNode* node : {root, left, leftChild, right})
        EXPECT_EQ(node->lastFlags, 0u) << node->getName();

    // The child's own position is untouched; its new world position is (10, 20) plus (1, 2), which
    // is (11, 22).
    left->setPosition(10, 20);
    root->visit(nullptr, Mat4(), 0);
    EXPECT_EQ(root->lastFlags, 0u);
    EXPECT_EQ(left->lastFlags, Node::kFlagTransformDirty);
    EXPECT_EQ(leftChild->lastFlags, Node::kFlagTransformDirty);
    EXPECT_EQ(right->lastFlags, 0u);
    EXPECT_EQ(leftChild->getModelViewTransform(), Mat4::translation(11, 22));

    // Moving a node under another parent counts as a change too.
    leftChild->retain();
    leftChild->removeFromParent();
    // The new parent sits at the origin and has not changed, so only the move itself can mark the
    // node dirty. A stale matrix would still say (11, 22).
    right->addChild(leftChild);
    leftChild->release();
    root->visit(nullptr, Mat4(), 0);
    EXPECT_EQ(leftChild->lastFlags, Node::kFlagTransformDirty);
    EXPECT_EQ(leftChild->getModelViewTransform(), Mat4::translation(1, 2));
}

// --- colour ----------------------------------------------------------------

class TintNode : public eng::ColorNode {
public:
    static TintNode* create() {
        auto* node = new TintNode();
        node->autorelease();
        return node;
    }
    // Counts calls of the updateColor hook, which runs when the displayed colour or opacity
    // changes.
    int colorUpdates = 0;

protected:
    void updateColor() override { ++colorUpdates; }
};

// Displayed colour and opacity are the own ones times the parent's when the
// parent cascades; a plain node in between breaks the chain.
TEST_F(NodeTest, ColourAndOpacityCascade) {
    struct Expected {
        eng::Color3B color;
        uint8_t opacity;
    };
    // Each channel is own times parent's over 255. The child's green is 255 * 128 / 255 = 128; a
    // grandchild of opacity 200 under 128 shows 200 * 128 / 255 = 100, rounded down. With a plain
    // node between, the child keeps its own values but still passes them to the grandchild.
    const struct {
        const char* name;
        bool parentCascades;
        bool childCascades;
        bool plainNodeBetween;
        Expected child;
        Expected grandchild;
    } kCases[] = {
        {"parent cascades", true, false, false, {{128, 128, 0}, 128}, {{255, 255, 255}, 200}},
        {"nobody cascades", false, false, false, {{128, 255, 255}, 255}, {{255, 255, 255}, 200}},
        {"both cascade", true, true, false, {{128, 128, 0}, 128}, {{128, 128, 0}, 100}},
        {"plain node between", true, true, true, {{128, 255, 255}, 255}, {{128, 255, 255}, 200}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        eng::ColorNode* parent = eng::ColorNode::create();
        TintNode* child = TintNode::create();
        TintNode* grandchild = TintNode::create();
        parent->setCascadeColorEnabled(testCase.parentCascades);
        parent->setCascadeOpacityEnabled(testCase.parentCascades);
        child->setCascadeColorEnabled(testCase.childCascades);
        child->setCascadeOpacityEnabled(testCase.childCascades);
        child->setColor({128, 255, 255});
        grandchild->setOpacity(200);
        // The parent's colour is set before the children join (passed on
        // addChild), its opacity after (passed down by setOpacity).
        parent->setColor({255, 128, 0});
        Node* between = testCase.plainNodeBetween ? Node::create() : nullptr;
        if (between) {
            parent->addChild(between);
            between->addChild(child);
        } else {
            parent->addChild(child);
        }
        child->addChild(grandchild);
        parent->setOpacity(128);

        EXPECT_EQ(child->getDisplayedColor(), testCase.child.color);
        EXPECT_EQ(child->getDisplayedOpacity(), testCase.child.opacity);
        EXPECT_EQ(grandchild->getDisplayedColor(), testCase.grandchild.color);
        EXPECT_EQ(grandchild->getDisplayedOpacity(), testCase.grandchild.opacity);
        // The cascade only affects the displayed values; the child's own ones stay as they were
        // set.
        EXPECT_EQ(child->getColor(), (eng::Color3B{128, 255, 255}));
        EXPECT_EQ(child->getOpacity(), 255);
    }
}

// Switching cascading off gives the children their own colours back; each
// change of the displayed values runs updateColor.
TEST_F(NodeTest, CascadeOffRestoresTheChildrensOwnColours) {
    eng::ColorNode* parent = eng::ColorNode::create();
    TintNode* child = TintNode::create();
    parent->setCascadeColorEnabled(true);
    parent->setCascadeOpacityEnabled(true);
    parent->addChild(child);
    // Taken after the child has joined, so that updates caused by addChild do not count.
    int updatesBefore = child->colorUpdates;
    parent->setColor({0, 0, 0});
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedColor(), (eng::Color3B{0, 0, 0}));
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
    // One update for the colour and one for the opacity.
    EXPECT_EQ(child->colorUpdates, updatesBefore + 2);

    // The parent is still black and fully transparent here, so white and 255 can only come from
    // the child's own values.
    parent->setCascadeColorEnabled(false);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), eng::Color3B::WHITE);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
}

// The draw colour scales RGB by the opacity only when opacity modifies RGB.
TEST_F(NodeTest, DrawColourWithAndWithoutOpacityModifyingRGB) {
    // With opacity 128 the red is 200 * 128 / 255 = 100, rounded down, and likewise 100 gives 50
    // and 50 gives 25. Alpha is 128 either way.
    const struct {
        bool modifyRGB;
        eng::Color4B expected;
    } kCases[] = {{false, {200, 100, 50, 128}}, {true, {100, 50, 25, 128}}};
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.modifyRGB ? "modify RGB" : "plain");
        eng::ColorNode* node = eng::ColorNode::create();
        node->setColor({200, 100, 50});
        node->setOpacity(128);
        node->setOpacityModifyRGB(testCase.modifyRGB);
        EXPECT_EQ(node->getDrawColor(), testCase.expected);
    }
}

} // namespace
