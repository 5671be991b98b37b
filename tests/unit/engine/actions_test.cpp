/*
 * Checks the engine's timed, instant, composite and easing actions by running them on a node in
 * steps of chosen length. Most tests hand an action to the action manager, which starts it at
 * once, then advance the manager directly and compare the node's state, a call counter or a log of
 * events with values worked out by hand. An action has ended when the node's count of running
 * actions falls back to 0. The tables of cases hold functions that make actions, not actions,
 * because the tables are built before any fixture exists. Actions, pool and director are shared
 * through singletons, so the fixture clears them after each of its tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/ColorNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "tests/support/CapturedOutput.h"

namespace {

using namespace eng;

using Events = std::vector<std::string>;

// An action of the game's own kind (derived from ActionInterval as its shake
// action is) that writes down every call the engine makes on it:
// "name:start", "name:<t>", "name:stop".
class Recording : public ActionInterval {
public:
    // The action comes back autoreleased, so whoever runs it or takes it as a child must keep it.
    // It writes to events through a plain pointer, so that log has to outlive the action; the
    // fixture's log does, since members are destroyed after TearDown.
    static Recording* create(Events* events, const std::string& name, float duration) {
        auto* action = new Recording(events, name, duration);
        action->autorelease();
        return action;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        add("start");
    }
    void update(float t) override {
        // %g drops trailing zeros and keeps six digits, so progress shows up as "0", "0.5" or "1"
        // and small rounding errors do not reach the expected lists.
        char text[32];
        std::snprintf(text, sizeof text, "%g", t);
        add(text);
    }
    void stop() override {
        add("stop");
        ActionInterval::stop();
    }
    // A clone writes to the same log under the same name, so its events cannot be told from the
    // original's; a reverse can be, by the apostrophe added to its name.
    Recording* clone() const override { return create(m_events, m_name, m_duration); }
    Recording* reverse() const override { return create(m_events, m_name + "'", m_duration); }

private:
    Recording(Events* events, const std::string& name, float duration)
        : ActionInterval(duration), m_events(events), m_name(name) {}
    void add(const std::string& what) { m_events->push_back(m_name + ":" + what); }

    Events* m_events;
    std::string m_name;
};

class ActionsTest : public ::testing::Test {
protected:
    // create gives an autoreleased node. The extra reference keeps it valid when a finished action
    // lets go of its target, and TearDown gives it back.
    void SetUp() override {
        node = ColorNode::create();
        node->retain();
    }
    // Some tests end with an action still running, such as a RepeatForever. Destroying the
    // director releases such actions along with their targets, so the next test starts with an
    // empty manager.
    void TearDown() override {
        node->release();
        AutoreleasePool::getInstance()->clear();
        Director::destroyInstance();
    }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    // Returns the action with its own type, so a caller can go on using what only that type
    // offers, such as its clone. The fixture's node never gets onEnter, yet actions added straight
    // to the manager like this do step.
    template <typename A> A* run(A* action, Node* target = nullptr) {
        manager()->addAction(action, target ? target : node, false);
        return action;
    }
    // Steps the actions alone. The director's main loop would also drain the autorelease pool, and
    // with it actions a test has made but not yet run, such as a reverse waiting for its turn.
    static void step(float dt) { manager()->update(dt); }
    // Counts what runs on the fixture's node, not on other targets; a composite counts as one,
    // whatever its number of children.
    size_t running() const { return node->getNumberOfRunningActions(); }

    // Gives a new action at each call, but all of them raise the same counter, so the total over
    // several copies or runs can be read in one place.
    CallFunc* counter() {
        return CallFunc::create([this] { ++calls; });
    }
    // Writes to the same log as Recording, which makes the order between instant and timed actions
    // visible.
    CallFunc* note(const std::string& text) {
        return CallFunc::create([this, text] { events.push_back(text); });
    }

    ColorNode* node = nullptr;
    int calls = 0;
    Events events;
};

void expectAt(const Node* node, Vec2 expected) {
    EXPECT_FLOAT_EQ(node->getPositionX(), expected.x);
    EXPECT_FLOAT_EQ(node->getPositionY(), expected.y);
}

// --- Timed actions ----------------------------------------------------------

struct PathCase {
    const char* name;
    // A function, so that the action is made inside the test that runs it: it is autoreleased,
    // keeps progress of its own and cannot be shared between runs.
    std::function<Action*()> make;
    Vec2 start;
    float dt;
    // The position after each step; the action is done after the last.
    std::vector<Vec2> path;
};

class MovePathTest : public ActionsTest, public ::testing::WithParamInterface<PathCase> {};

// Where a move puts the node at each step of a fixed dt, and that it is done
// (and leaves the node alone) after its duration.
TEST_P(MovePathTest, PositionsAtEachStep) {
    const PathCase& c = GetParam();
    node->setPosition(c.start);
    run(c.make());
    for (size_t i = 0; i < c.path.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // Checked before each step, so an action that ends too early fails here even when the
        // position happens to be right.
        EXPECT_EQ(running(), 1u);
        step(c.dt);
        expectAt(node, c.path[i]);
    }
    EXPECT_EQ(running(), 0u);
    // Moves the node off the end point: a finished action that still wrote its position would put
    // it back and be caught.
    node->setPosition(-1, -1);
    step(c.dt);
    expectAt(node, {-1, -1});
}

INSTANTIATE_TEST_SUITE_P(Moves, MovePathTest,
                         ::testing::Values(PathCase{"MoveTo",
                                                    [] {
                                                        return MoveTo::create(1, {100, -40});
                                                    },
                                                    {0, 0},
                                                    0.25f,
                                                    {{25, -10}, {50, -20}, {75, -30}, {100, -40}}},
                                           PathCase{"MoveToFromElsewhere",
                                                    [] {
                                                        // The way is (80, -100) from (20, 60), so half of it
                                                        // leads to (60, 10).
                                                        return MoveTo::create(1, {100, -40});
                                                    },
                                                    {20, 60},
                                                    0.5f,
                                                    {{60, 10}, {100, -40}}},
                                           PathCase{"MoveBy",
                                                    [] {
                                                        return MoveBy::create(1, {100, -40});
                                                    },
                                                    {10, 20},
                                                    0.25f,
                                                    {{35, 10}, {60, 0}, {85, -10}, {110, -20}}},
                                           // dt does not divide the duration: the last step
                                           // overshoots and is clamped to the end.
                                           PathCase{"MoveByOvershooting",
                                                    [] {
                                                        // 30 x 0.4 = 12 and 30 x 0.8 = 24; the third step
                                                        // reaches 1.2 s and must give 30, not 36.
                                                        return MoveBy::create(1, {30, 0});
                                                    },
                                                    {0, 0},
                                                    0.4f,
                                                    {{12, 0}, {24, 0}, {30, 0}}},
                                           PathCase{"OneBigStep",
                                                    [] {
                                                        return MoveTo::create(2, {7, 9});
                                                    },
                                                    {1, 1},
                                                    60,
                                                    {{7, 9}}},
                                           PathCase{"ZeroDuration",
                                                    [] {
                                                        // With no duration there is no fraction of time to
                                                        // compute, yet one step of no length has to land on
                                                        // the end, (1, 1) + (3, 4), and finish the action.
                                                        return MoveBy::create(0, {3, 4});
                                                    },
                                                    {1, 1},
                                                    0,
                                                    {{4, 5}}},
                                           PathCase{"NegativeDurationIsZero",
                                                    [] {
                                                        return MoveTo::create(-1, {3, 4});
                                                    },
                                                    {1, 1},
                                                    0,
                                                    {{3, 4}}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    std::function<Action*()> make;
    std::function<void(ColorNode*)> prepare;
    std::function<void(const ColorNode*)> expectEnd;
};

class EndValueTest : public ActionsTest, public ::testing::WithParamInterface<EndCase> {};

// Every timed action ends exactly on its value, even when dt does not divide
// its duration (0.3 s steps for 1 s: four steps, the last one past the end).
TEST_P(EndValueTest, EndsExactly) {
    // prepare has to come before run: the manager starts an action as it is added, and the ends
    // expected of the By actions build on the values set here.
    const EndCase& c = GetParam();
    c.prepare(node);
    run(c.make());
    for (int i = 0; i < 4; ++i)
        step(0.3f);
    EXPECT_EQ(running(), 0u);
    c.expectEnd(node);
}

// Picked so that the clamped case below leaves the range at both ends.
constexpr Color3B kTintStart{120, 240, 0};

INSTANTIATE_TEST_SUITE_P(
    Values, EndValueTest,
    ::testing::Values(EndCase{"MoveTo",
                              [] {
                                  return MoveTo::create(1, {0.1f, 0.7f});
                              },
                              [](ColorNode* n) { n->setPosition(0.3f, 0.2f); },
                              [](const ColorNode* n) {
                                  // Compared with ==, not within a tolerance. An end worked out as
                                  // start plus difference, here 0.3 + (0.1 - 0.3) in floats, may
                                  // miss the value by a rounding error, so the action has to
                                  // arrive at the given number itself.
                                  EXPECT_EQ(n->getPositionX(), 0.1f);
                                  EXPECT_EQ(n->getPositionY(), 0.7f);
                              }},
                      EndCase{"ScaleTo", [] { return ScaleTo::create(1, 1.7f, 0.3f); },
                              [](ColorNode* n) { n->setScale(0.6f, 2.5f); },
                              [](const ColorNode* n) {
                                  EXPECT_EQ(n->getScaleX(), 1.7f);
                                  EXPECT_EQ(n->getScaleY(), 0.3f);
                              }},
                      EndCase{"ScaleBy", [] { return ScaleBy::create(1, 3, 0.5f); },
                              [](ColorNode* n) { n->setScale(0.6f, 2.5f); },
                              [](const ColorNode* n) {
                                  // The factor multiplies the scale the node had at the start,
                                  // each axis by its own: 0.6 x 3 and 2.5 x 0.5 = 1.25.
                                  EXPECT_EQ(n->getScaleX(), 0.6f * 3);
                                  EXPECT_EQ(n->getScaleY(), 1.25f);
                              }},
                      EndCase{"RotateTo", [] { return RotateTo::create(1, 270); },
                              [](ColorNode* n) { n->setRotation(30); },
                              [](const ColorNode* n) { EXPECT_EQ(n->getRotation(), 270); }},
                      EndCase{"RotateBy", [] { return RotateBy::create(1, -33.3f); },
                              [](ColorNode* n) { n->setRotation(10); },
                              [](const ColorNode* n) { EXPECT_EQ(n->getRotation(), 10 + -33.3f); }},
                      EndCase{"FadeTo", [] { return FadeTo::create(1, 77); },
                              [](ColorNode* n) { n->setOpacity(255); },
                              [](const ColorNode* n) { EXPECT_EQ(n->getOpacity(), 77); }},
                      EndCase{"FadeIn", [] { return FadeIn::create(1); },
                              [](ColorNode* n) { n->setOpacity(13); },
                              [](const ColorNode* n) { EXPECT_EQ(n->getOpacity(), 255); }},
                      EndCase{"FadeOut", [] { return FadeOut::create(1); },
                              [](ColorNode* n) { n->setOpacity(200); },
                              [](const ColorNode* n) { EXPECT_EQ(n->getOpacity(), 0); }},
                      EndCase{"TintTo", [] { return TintTo::create(1, 10, 200, 30); },
                              [](ColorNode* n) { n->setColor(kTintStart); },
                              [](const ColorNode* n) {
                                  EXPECT_EQ(n->getColor(), (Color3B{10, 200, 30}));
                              }},
                      // Channels pushed past 0 or 255 stop there.
                      EndCase{"TintByClamped", [] { return TintBy::create(1, -130, 50, 300); },
                              [](ColorNode* n) { n->setColor(kTintStart); },
                              [](const ColorNode* n) {
                                  // From the start colour: 120 - 130 = -10 stops at 0, 240 + 50 =
                                  // 290 and 0 + 300 = 300 stop at 255.
                                  EXPECT_EQ(n->getColor(), (Color3B{0, 255, 255}));
                              }},
                      EndCase{"EaseElasticOutOfScaleTo",
                              [] { return EaseElasticOut::create(ScaleTo::create(1, 0.35f)); },
                              [](ColorNode* n) { n->setScale(1); },
                              [](const ColorNode* n) { EXPECT_EQ(n->getScale(), 0.35f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Half way, opacity and colour are rounded to the nearest step.
TEST_F(ActionsTest, FadeAndTintHalfWay) {
    node->setOpacity(255);
    node->setColor({0, 100, 255});
    run(FadeTo::create(1, 0));
    run(TintTo::create(1, 255, 101, 0));
    step(0.5f);
    // 127.5 goes up to 128 for the opacity and for the red and blue channels, and green goes from
    // 100.5 to 101; cutting off the fraction would give 127 and 100.
    EXPECT_EQ(node->getOpacity(), 128);
    EXPECT_EQ(node->getColor(), (Color3B{128, 101, 128}));
}

// A fade or tint on a node without colour says so once and changes nothing.
TEST_F(ActionsTest, FadeOnPlainNodeLogsAndDoesNothing) {
    Node* plain = Node::create();
    // The capture begins before the actions are added, because adding an action starts it and the
    // message may come as early as that.
    mobrel_test::CapturedOutput out(1);
    run(FadeTo::create(1, 0), plain);
    run(TintBy::create(1, 1, 1, 1), plain);
    step(0.5f);
    step(0.5f);
    std::string text = out.text();
    EXPECT_NE(text.find("FadeTo: the target is not a coloured node"), std::string::npos) << text;
    // The TintBy run above logs under the name TintTo.
    EXPECT_NE(text.find("TintTo: the target is not a coloured node"), std::string::npos) << text;
    // Having nothing to change does not keep the actions alive: they still end after their second.
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// Two moves run together add up (a MoveBy carries on from where something
// else moved the node), while MoveTo still ends on its point.
TEST_F(ActionsTest, MoveByStacksWithOtherMoves) {
    run(MoveBy::create(1, {10, 0}));
    run(MoveBy::create(1, {0, 20}));
    step(0.5f);
    expectAt(node, {5, 10});
    // The first halves lead to (5, 10). Shifted by 100 the node stands at (105, 10), and the
    // second halves add another (5, 10). A MoveBy that wrote its start plus its own progress would
    // wipe out the shift.
    node->setPosition(node->getPosition() + Vec2{100, 0});
    step(0.5f);
    expectAt(node, {110, 20});

    // Actions of one target step in the order they were added. The MoveBy leads to (120, 30)
    // first, then the MoveTo puts the node on its point, so the order of these two lines decides
    // the result.
    run(MoveBy::create(1, {10, 10}));
    run(MoveTo::create(1, {0, 0}));
    step(1);
    expectAt(node, {0, 0});
}

// --- Sequence ----------------------------------------------------------------

// Each action gets its own share of the time, and an instant action between
// them runs once, exactly when the one before it has ended.
TEST_F(ActionsTest, SequenceSharesTimeAndRunsInstantsBetween) {
    std::vector<Vec2> seenByCall;
    auto* sequence =
        Sequence::create({MoveBy::create(1, {10, 0}),
                          CallFunc::create([&] { seenByCall.push_back(node->getPosition()); }),
                          MoveBy::create(3, {0, 30})});
    EXPECT_FLOAT_EQ(sequence->getDuration(), 4);
    run(sequence);
    // Both moves advance 5 per half second: 10 in 1 s, then 30 in 3 s. The boundary falls on the
    // second step.
    const Vec2 path[] = {{5, 0},   {10, 0},  {10, 5},  {10, 10},
                         {10, 15}, {10, 20}, {10, 25}, {10, 30}};
    for (size_t i = 0; i < std::size(path); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        step(0.5f);
        expectAt(node, path[i]);
        // The call belongs to the step that ends the first move, index 1, and must not come again
        // in the six steps after it.
        EXPECT_EQ(seenByCall.size(), i >= 1 ? 1u : 0u);
    }
    EXPECT_EQ(running(), 0u);
    ASSERT_EQ(seenByCall.size(), 1u);
    expectAt(node, path[7]);
    // The call saw the finished first move and nothing of the second, which proves its place
    // between the two.
    EXPECT_EQ(seenByCall[0], (Vec2{10, 0}));
}

// One step far past the end runs every action to its end, in order: nothing
// is skipped, each is started, ended with update(1) and stopped once.
TEST_F(ActionsTest, SequenceBigStepRunsEveryEnd) {
    run(Sequence::create({Recording::create(&events, "a", 1), note("call"), DelayTime::create(2),
                          Recording::create(&events, "b", 1), RotateBy::create(1, 90)}));
    step(100);
    // The children take 5 s together, so a step of 100 s passes over all of them. There is no
    // "a:0" or "b:0": an action passed over in one step goes straight from its start to update(1).
    EXPECT_EQ(events, (Events{"a:start", "a:1", "a:stop", "call", "b:start", "b:1", "b:stop"}));
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_EQ(running(), 0u);
}

// The calls an action receives inside a sequence stepped normally: started
// when reached, the ends exact at the boundary, the next one started at 0.
TEST_F(ActionsTest, SequenceChildCallsAtBoundaries) {
    run(Sequence::create(Recording::create(&events, "a", 1), Recording::create(&events, "b", 1)));
    step(0.5f);
    step(0.5f);
    step(0.75f);
    step(0.75f);
    // At 1 s the sequence stands exactly on the boundary: a is ended and b started in the same
    // step, with an update at 0. The last step reaches 2.5 s of 2 s and b gets a clean 1.
    EXPECT_EQ(events, (Events{"a:start", "a:0.5", "a:1", "a:stop", "b:start", "b:0", "b:0.75",
                              "b:1", "b:stop"}));
}

// Instant actions run once even when the step has no length, and a sequence
// of instants only is done after that one step.
TEST_F(ActionsTest, SequenceInstantsRunOnceAtZeroStep) {
    run(Sequence::create({note("a"), note("b"), DelayTime::create(1), note("c")}));
    // The step without length runs both notes and then waits in the delay. The second one must not
    // run them again, and c has to wait for the full second.
    step(0);
    EXPECT_EQ(events, (Events{"a", "b"}));
    step(0);
    EXPECT_EQ(events, (Events{"a", "b"}));
    step(1);
    EXPECT_EQ(events, (Events{"a", "b", "c"}));
    EXPECT_EQ(running(), 0u);

    events.clear();
    // A sequence made of instants has a duration of 0, so its end must be recognised without any
    // time passing.
    run(Sequence::create(note("x"), note("y")));
    step(0);
    EXPECT_EQ(events, (Events{"x", "y"}));
    EXPECT_EQ(running(), 0u);
}

// --- Spawn -------------------------------------------------------------------

// Actions run together; the shorter one ends at its own time and stays
// ended; the spawn lasts as long as the longest; an instant runs once.
TEST_F(ActionsTest, SpawnRunsTogetherAndPadsTheShorter) {
    auto* spawn = Spawn::create({MoveBy::create(1, {10, 0}), MoveBy::create(2, {0, 20}), counter(),
                                 Recording::create(&events, "r", 1)});
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    run(spawn);
    // After half a second the short move is half way, 5 of 10, and the long one a quarter, 5 of
    // 20. From the second step on x stays at 10 while y goes on.
    const Vec2 path[] = {{5, 5}, {10, 10}, {10, 15}, {10, 20}};
    for (size_t i = 0; i < std::size(path); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        step(0.5f);
        expectAt(node, path[i]);
        // The instant child has run by the end of the first step and must not run again while the
        // longer ones continue.
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(running(), 0u);
    // r ends after its own second and gets no further update(1) while the spawn runs on to 2 s.
    EXPECT_EQ(events, (Events{"r:start", "r:0.5", "r:1", "r:stop"}));
}

// --- Repeat and RepeatForever -----------------------------------------------

struct CountCase {
    const char* name;
    // Takes a maker of calls, because the counter belongs to the fixture and does not exist yet
    // when the table is built. Asking the maker twice gives two separate actions that raise the
    // same counter.
    std::function<Action*(const std::function<CallFunc*()>&)> make;
    float dt;
    // Calls counted after each step.
    std::vector<int> counts;
    bool doneAfter;
};

class RepeatCountTest : public ActionsTest, public ::testing::WithParamInterface<CountCase> {};

// How many times a repeated CallFunc has run after each step.
TEST_P(RepeatCountTest, CallsPerStep) {
    const CountCase& c = GetParam();
    run(c.make([this] { return counter(); }));
    std::vector<int> counts;
    for (size_t i = 0; i < c.counts.size(); ++i) {
        step(c.dt);
        counts.push_back(calls);
    }
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(running(), c.doneAfter ? 0u : 1u);
}

using Call = std::function<CallFunc*()>;

INSTANTIATE_TEST_SUITE_P(
    Repeats, RepeatCountTest,
    ::testing::Values(
        CountCase{"CallAtEndOfEachRun",
                  [](const Call& call) {
                      // Runs end at 0.5, 1 and 1.5 s, so the count rises at steps 2, 4 and 6.
                      return Repeat::create(Sequence::create(DelayTime::create(0.5f), call()), 3);
                  },
                  0.25f,
                  {0, 1, 1, 2, 2, 3},
                  true},
        // The next run starts the moment the last one ends.
        CountCase{"CallAtStartOfEachRun",
                  [](const Call& call) {
                      // Calls fall at 0, 0.5 and 1 s. The step that ends a run also begins the
                      // next, so the count rises at steps 1, 2 and 4; step 6 ends the third run
                      // and begins no fourth.
                      return Repeat::create(Sequence::create(call(), DelayTime::create(0.5f)), 3);
                  },
                  0.25f,
                  {1, 2, 2, 3, 3, 3},
                  true},
        CountCase{"AllRunsInOneBigStep",
                  [](const Call& call) {
                      return Repeat::create(Sequence::create(DelayTime::create(0.5f), call()), 3);
                  },
                  10,
                  {3},
                  true},
        CountCase{"InstantRepeatedAtZeroStep",
                  [](const Call& call) { return Repeat::create(call(), 4); },
                  0,
                  {4},
                  true},
        CountCase{"ZeroTimes",
                  [](const Call& call) {
                      // With no runs to make, the inner action must not start at all, though the
                      // Repeat itself still ends after one step.
                      return Repeat::create(Sequence::create(call(), DelayTime::create(1)), 0);
                  },
                  0.5f,
                  {0},
                  true},
        CountCase{"ForeverAtEndOfEachRun",
                  [](const Call& call) {
                      return RepeatForever::create(
                          Sequence::create(DelayTime::create(0.5f), call()));
                  },
                  0.25f,
                  {0, 1, 1, 2, 2, 3, 3, 4},
                  false},
        CountCase{"ForeverAtStartOfEachRun",
                  [](const Call& call) {
                      return RepeatForever::create(
                          Sequence::create(call(), DelayTime::create(0.5f)));
                  },
                  0.25f,
                  {1, 2, 2, 3, 3},
                  false},
        // Time past the end of a run counts for the next: 4 x 0.375 s make
        // three runs of 0.5 s, not two.
        CountCase{"ForeverCarriesOvershoot",
                  [](const Call& call) {
                      // The time adds up to 0.375, 0.75, 1.125 and 1.5 s. Starting each run at 0
                      // without the leftover would use two steps per run and give 0, 1, 1, 2.
                      return RepeatForever::create(
                          Sequence::create(DelayTime::create(0.5f), call()));
                  },
                  0.375f,
                  {0, 1, 2, 3},
                  false},
        CountCase{"ForeverSeveralRunsInOneStep",
                  [](const Call& call) {
                      // A step of 2 s holds four runs of 0.5 s, and each has to make its call.
                      return RepeatForever::create(
                          Sequence::create(DelayTime::create(0.5f), call()));
                  },
                  2,
                  {4, 8},
                  false},
        CountCase{"ForeverOfAnInstantOncePerStep",
                  [](const Call& call) {
                      // A run without length uses up no time, so repeating until the step is spent
                      // would never end. One run per step is the rule, and its two calls make 2,
                      // 4, 6.
                      return RepeatForever::create(Sequence::create(call(), call()));
                  },
                  0.5f,
                  {2, 4, 6},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each run ends with update(1) and stop() before the next starts again, and a
// run started again moves on from where the last one ended.
TEST_F(ActionsTest, RepeatRestartsTheInnerAction) {
    run(Repeat::create(Recording::create(&events, "a", 1), 2));
    step(0.75f);
    step(0.75f);
    step(0.75f);
    // The second step reaches 1.5 s: it ends the first run and takes the second to 0.5. The
    // restarted action shows no update at 0, since the step ends past the boundary.
    EXPECT_EQ(events,
              (Events{"a:start", "a:0.75", "a:1", "a:stop", "a:start", "a:0.5", "a:1", "a:stop"}));

    // The node passes 10 at the end of the first run and the second adds half a move, giving 15;
    // all three end at 30. A run that went back to the first start would never get past 10.
    run(Repeat::create(MoveBy::create(1, {10, 0}), 3));
    step(0.75f);
    expectAt(node, {7.5f, 0});
    step(0.75f);
    expectAt(node, {15, 0});
    step(10);
    expectAt(node, {30, 0});
    EXPECT_EQ(running(), 0u);
}

// --- Easing ------------------------------------------------------------------

struct EaseCase {
    const char* name;
    // Wraps whatever action it is given, so one table serves both tests: the first wraps a delay
    // and asks for the curve directly, the second wraps a move and looks at the node.
    std::function<ActionEase*(ActionInterval*)> make;
    float atHalf;
};

class EaseValueTest : public ActionsTest, public ::testing::WithParamInterface<EaseCase> {};

// Each curve at its start, its middle and its end; the ends exactly.
TEST_P(EaseValueTest, CurveAtStartMiddleEnd) {
    const EaseCase& c = GetParam();
    ActionEase* ease = c.make(DelayTime::create(1));
    EXPECT_EQ(ease->ease(0), 0);
    EXPECT_NEAR(ease->ease(0.5f), c.atHalf, 1e-5);
    EXPECT_EQ(ease->ease(1), 1);
}

// The eased action follows the curve when it runs.
TEST_P(EaseValueTest, DrivesTheInnerAction) {
    const EaseCase& c = GetParam();
    run(c.make(MoveTo::create(1, {100, 0})));
    step(0.5f);
    // Back and elastic curves leave the range 0 to 1, so the inner move must accept such values
    // uncut: EaseBackOut puts the node at about 108.77 half way, EaseBackIn at about -8.77.
    EXPECT_NEAR(node->getPositionX(), 100 * c.atHalf, 1e-3);
    step(0.5f);
    EXPECT_EQ(node->getPositionX(), 100);
}

// Half way, rate 2 gives 0.5 x 0.5 = 0.25 for the in curve and 1 - 0.25 = 0.75 for the out curve;
// rate 3 gives 1 - 0.125 = 0.875. The sine values are 1 - cos 45° and sin 45°. For each in and out
// pair of the same kind the two values add up to 1, even for back and elastic.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseValueTest,
    ::testing::Values(
        EaseCase{"EaseInRate2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
        EaseCase{"EaseInRate1IsLinear", [](ActionInterval* a) { return EaseIn::create(a, 1); },
                 0.5f},
        EaseCase{"EaseOutRate2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.75f},
        EaseCase{"EaseOutRate3", [](ActionInterval* a) { return EaseOut::create(a, 3); }, 0.875f},
        EaseCase{"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f},
        EaseCase{"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.2928932f},
        EaseCase{"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); },
                 0.7071068f},
        EaseCase{"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
        EaseCase{"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); },
                 -0.0876975f},
        EaseCase{"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); },
                 1.0876975f},
        EaseCase{"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); },
                 -0.015625f},
        EaseCase{"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); },
                 1.015625f}),
    [](const auto& info) { return std::string(info.param.name); });

// In-out curves are symmetric; a quarter of the way they follow the in curve.
TEST_F(ActionsTest, EaseInOutHalves) {
    // The middle of an in-out curve is 0.5 whatever the rate, so the shape shows at the quarters:
    // the in curve squeezed into the first half gives 0.5 x 0.5² = 0.125, and the second half
    // mirrors it with 1 - 0.125.
    ActionEase* ease = EaseInOut::create(DelayTime::create(1), 2);
    EXPECT_FLOAT_EQ(ease->ease(0.25f), 0.125f);
    EXPECT_FLOAT_EQ(ease->ease(0.75f), 0.875f);
}

// --- clone and reverse -------------------------------------------------------

// A clone starts afresh, whatever the original had done, and runs apart from
// it; composite clones copy their children.
TEST_F(ActionsTest, CloneStartsAfresh) {
    auto* move = run(MoveBy::create(1, {40, 0}));
    step(0.5f);
    Node* other = Node::create();
    other->setPosition(100, 100);
    // The original is half way when it is cloned. A quarter second later it stands at 30, while
    // the clone has moved a quarter of 40 from its own target's position, 100 to 110.
    run(move->clone(), other);
    step(0.25f);
    expectAt(node, {30, 0});
    expectAt(other, {110, 100});

    auto* sequence = Sequence::create(MoveBy::create(1, {1, 0}), counter());
    Sequence* copy = sequence->clone();
    ASSERT_EQ(copy->getActions().size(), 2u);
    // Children carry their own progress and target, so a copy that shared them would disturb the
    // original.
    EXPECT_NE(copy->getActions()[0], sequence->getActions()[0]);
    EXPECT_FLOAT_EQ(copy->getDuration(), 1);
    run(copy);
    step(1);
    EXPECT_EQ(calls, 1) << "the clone of a CallFunc calls the same function";
}

struct State {
    float x, y, rotation, scale;
};

State stateOf(const Node* node) {
    return {node->getPositionX(), node->getPositionY(), node->getRotation(), node->getScaleX()};
}

struct ReverseCase {
    const char* name;
    std::function<FiniteTimeAction*()> make;
};

class ReversePathTest : public ActionsTest, public ::testing::WithParamInterface<ReverseCase> {
protected:
    // The node's state before the first step and after each step of 0.25 s
    // until the action is done.
    std::vector<State> statesWhileRunning(Action* action) {
        // Starts with the state before the first step, so an action of n steps gives n + 1 states.
        // The loop ends when the action does, which rules out a RepeatForever here.
        std::vector<State> states{stateOf(node)};
        run(action);
        while (running() > 0) {
            step(0.25f);
            states.push_back(stateOf(node));
        }
        return states;
    }
};

// The reverse plays the same motion backwards: run after the action, it
// passes through the action's states in the opposite order and ends where
// the action began.
TEST_P(ReversePathTest, PlaysTheMotionBackwards) {
    // Start values other than the defaults show up a reverse that returns to 0 or to scale 1
    // instead of to where the action began.
    node->setPosition(3, 4);
    node->setRotation(15);
    node->setScale(1.5f);
    FiniteTimeAction* action = GetParam().make();
    FiniteTimeAction* reversed = action->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_FLOAT_EQ(reversed->getDuration(), action->getDuration());
    // The order matters: the reverse starts from where the forward run has left the node.
    std::vector<State> forward = statesWhileRunning(action);
    std::vector<State> backward = statesWhileRunning(reversed);
    ASSERT_EQ(backward.size(), forward.size());
    for (size_t i = 0; i < forward.size(); ++i) {
        SCOPED_TRACE("state " + std::to_string(i));
        // For a move of 1 s there are five states, and backward state 0 is held against forward
        // state 4, state 4 against state 0. The instants mirror each other because the durations
        // in the table are multiples of the 0.25 s step.
        const State& expected = forward[forward.size() - 1 - i];
        EXPECT_NEAR(backward[i].x, expected.x, 1e-3);
        EXPECT_NEAR(backward[i].y, expected.y, 1e-3);
        EXPECT_NEAR(backward[i].rotation, expected.rotation, 1e-3);
        EXPECT_NEAR(backward[i].scale, expected.scale, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reversible, ReversePathTest,
    ::testing::Values(
        ReverseCase{"MoveBy",
                    [] {
                        return MoveBy::create(1, {10, -6});
                    }},
        ReverseCase{"ScaleBy", [] { return ScaleBy::create(1, 2); }},
        ReverseCase{"RotateBy", [] { return RotateBy::create(1, 120); }},
        ReverseCase{"Sequence",
                    [] {
                        // The reverse has to turn each child round and also their order: turn
                        // back, wait, move back.
                        return Sequence::create({MoveBy::create(1, {10, 0}),
                                                 DelayTime::create(0.5f),
                                                 RotateBy::create(0.5f, 45)});
                    }},
        ReverseCase{"Spawn",
                    [] {
                        // The children differ in length. Forward, x moves from 3 to 11 during the
                        // first second, so backward it must rest at 11 for a second and move
                        // during the last one.
                        return Spawn::create(MoveBy::create(1, {8, 0}), RotateBy::create(2, 90));
                    }},
        ReverseCase{"Repeat",
                    [] {
                        return Repeat::create(MoveBy::create(0.5f, {4, 4}), 3);
                    }},
        ReverseCase{"EaseIn",
                    [] {
                        // Reversing the inner move alone would not do: the slow part has to come
                        // at the end. After one step backward x is 8.0625, the same as after three
                        // steps forward, 3 + 12 x 0.75³.
                        return EaseIn::create(MoveBy::create(1, {12, 0}), 3);
                    }},
        ReverseCase{"EaseInOut",
                    [] {
                        return EaseInOut::create(MoveBy::create(1, {12, 0}), 2);
                    }},
        ReverseCase{"EaseSineOut",
                    [] {
                        return EaseSineOut::create(MoveBy::create(1, {0, 9}));
                    }},
        ReverseCase{"EaseBackOut",
                    [] {
                        return EaseBackOut::create(MoveBy::create(1, {20, 0}));
                    }},
        ReverseCase{"EaseElasticOut",
                    [] { return EaseElasticOut::create(RotateBy::create(1.5f, 60)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Actions towards an absolute value have no reverse, and neither has a
// composite or easing of one.
TEST(ActionReverse, ToActionsHaveNone) {
    mobrel_test::CapturedOutput out(1);
    const std::function<FiniteTimeAction*()> cases[] = {
        [] {
            return MoveTo::create(1, {1, 1});
        },
        [] { return ScaleTo::create(1, 2); },
        [] { return RotateTo::create(1, 90); },
        [] { return FadeTo::create(1, 10); },
        [] { return TintTo::create(1, 1, 2, 3); },
        [] {
            // One child without a reverse is enough to leave the whole composite without one.
            return Sequence::create(MoveBy::create(1, {1, 1}), MoveTo::create(1, {1, 1}));
        },
        [] { return Spawn::create(DelayTime::create(2), ScaleTo::create(1, 2)); },
        [] { return Repeat::create(RotateTo::create(1, 90), 2); },
        [] {
            return EaseSineIn::create(MoveTo::create(1, {1, 1}));
        },
    };
    for (const auto& make : cases)
        EXPECT_EQ(make()->reverse(), nullptr);
    EXPECT_EQ(RepeatForever::create(MoveTo::create(1, {1, 1}))->reverse(), nullptr);
    EXPECT_NE(out.text().find("MoveTo has no reverse"), std::string::npos);
    // This test has no fixture to clean up after it, so it empties the pool of the actions made
    // above.
    eng::AutoreleasePool::getInstance()->clear();
}

// Reverses of the other kinds: a fade in undoes a fade out and the other way
// round, a tint by comes back to its colour, delays and calls stay as they
// are, a RepeatForever repeats the reverse.
TEST_F(ActionsTest, ReversesOfFadesTintsDelaysCalls) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(2)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(2)->reverse()), nullptr);

    // The changes lead to 150, 40 and 100, so no channel reaches 0 or 255, where a TintBy is cut
    // off.
    node->setColor({100, 100, 100});
    node->setOpacity(255);
    auto* tint = TintBy::create(1, 50, -60, 0);
    auto* fade = FadeOut::create(1);
    // The reverses are made before anything has run, so they have to work from the given amounts
    // and not from a recorded start. The opacity begins at 255 because the reversed fade ends
    // there.
    run(Sequence::create({Spawn::create(tint, fade),
                          Spawn::create(tint->reverse(), fade->reverse()), counter()->reverse()}));
    step(1);
    EXPECT_EQ(node->getColor(), (Color3B{150, 40, 100}));
    EXPECT_EQ(node->getOpacity(), 0);
    step(1);
    EXPECT_EQ(node->getColor(), (Color3B{100, 100, 100}));
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(calls, 1);

    EXPECT_FLOAT_EQ(DelayTime::create(1.25f)->reverse()->getDuration(), 1.25f);

    node->setPosition(0, 0);
    run(RepeatForever::create(MoveBy::create(1, {1, 0}))->reverse());
    // Two and a half runs of the reversed move in one step: the repeat goes on, each run 1 to the
    // left.
    step(2.5f);
    expectAt(node, {-2.5f, 0});
}

// --- stopping ----------------------------------------------------------------

// An action taken off its node midway (stopAction, the node's cleanup) is
// stopped — the running child of a composite gets its stop, the others
// never start — leaves the node where it was and never steps again,
// RepeatForever included.
TEST_F(ActionsTest, StoppedMidwayStops) {
    auto* move = run(MoveTo::create(1, {100, 0}));
    auto* sequence = run(
        Sequence::create(Recording::create(&events, "a", 1), Recording::create(&events, "b", 1)));
    step(0.5f);
    node->stopAction(move);
    node->stopAction(sequence);
    step(0.5f);
    // A long step after a normal one: if anything were still registered, it would now run to its
    // end and show up in the position or the log.
    step(5);
    expectAt(node, {50, 0});
    EXPECT_EQ(events, (Events{"a:start", "a:0.5", "a:stop"}));
    EXPECT_EQ(running(), 0u);

    events.clear();
    run(RepeatForever::create(Sequence::create(DelayTime::create(0.5f), counter())));
    run(Spawn::create(Recording::create(&events, "c", 1), MoveBy::create(2, {10, 0})));
    step(0.5f);
    // The call has run once at 0.5 s and the spawned move has covered a quarter of 10, from 50 to
    // 52.5; cleanup must freeze both there.
    node->cleanup();
    step(0.5f);
    step(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(events, (Events{"c:start", "c:0.5", "c:stop"}));
    expectAt(node, {52.5f, 0});
    EXPECT_EQ(running(), 0u);
}

struct StopCase {
    const char* name;
    std::function<Action*(Events*)> make;
    // A fraction of the composite's whole duration, handed straight to update, not a time in
    // seconds.
    float progress;
    Events expected;
};

class CompositeStopTest : public ActionsTest, public ::testing::WithParamInterface<StopCase> {};

// stop() on a composite midway (as its own parent does) stops exactly the
// children that are running, once, and none that has not started.
TEST_P(CompositeStopTest, StopsTheRunningChildren) {
    const StopCase& c = GetParam();
    Action* action = c.make(&events);
    // The test plays the parent's part and leaves the manager out, so the calls in the log come
    // from the composite itself and stop is called just once from outside.
    action->startWithTarget(node);
    action->update(c.progress);
    action->stop();
    // Stopping also clears the target, so a stopped action no longer points at the node.
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_EQ(events, c.expected);
}

Recording* recording(Events* events, const char* name) {
    return Recording::create(events, name, 1);
}

// Recordings last 1 s, so a progress turns into time through the composite's length: for the
// Repeat, 0.75 of 2 s is 1.5 s, one full run and half of the second. The sequence at progress 0
// has started its first child already, so that child gets a stop.
INSTANTIATE_TEST_SUITE_P(
    Composites, CompositeStopTest,
    ::testing::Values(
        StopCase{
            "Sequence",
            [](Events* e) {
                // Half of 3 s ends a, leaves b at 0.5 and never reaches c, which therefore must
                // not appear at all.
                return Sequence::create({recording(e, "a"), recording(e, "b"), recording(e, "c")});
            },
            0.5f,
            {"a:start", "a:1", "a:stop", "b:start", "b:0.5", "b:stop"}},
        StopCase{"SequenceBeforeStart",
                 [](Events* e) { return Sequence::create(recording(e, "a"), recording(e, "b")); },
                 0,
                 {"a:start", "a:0", "a:stop"}},
        StopCase{"Spawn",
                 [](Events* e) {
                     // The spawn lasts 2 s, as long as its inner sequence, so a quarter is 0.5 s
                     // for both children. The stop passes through the inner sequence to b, while c
                     // has not started and stays silent.
                     return Spawn::create(recording(e, "a"),
                                          Sequence::create(recording(e, "b"), recording(e, "c")));
                 },
                 0.25f,
                 {"a:start", "a:0.5", "b:start", "b:0.5", "a:stop", "b:stop"}},
        StopCase{"Repeat",
                 [](Events* e) { return Repeat::create(recording(e, "a"), 2); },
                 0.75f,
                 {"a:start", "a:1", "a:stop", "a:start", "a:0.5", "a:stop"}},
        StopCase{"Ease",
                 [](Events* e) { return EaseIn::create(recording(e, "a"), 1); },
                 0.5f,
                 {"a:start", "a:0.5", "a:stop"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
