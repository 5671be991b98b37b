#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TrackedRef.h"

namespace {

using eng::Director;
using eng::Node;
using eng::Scene;

using Events = std::vector<std::string>;

// Lifecycle events of the scenes as the script layer sees them
// ("A:enter"), and "A:gone" when a scene is destroyed.
Events* g_events = nullptr;
std::map<int, std::string> g_names;

void recordScriptEvent(Node*, int handler, const char* event) {
    if (g_events && event) g_events->push_back(g_names[handler] + ":" + event);
}

class SceneStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events = &events;
        g_names.clear();
        Node::setScriptEventHook(&recordScriptEvent);
    }
    void TearDown() override {
        Director::destroyInstance();
        Node::setScriptEventHook(nullptr);
        g_events = nullptr;
        eng::AutoreleasePool::getInstance()->clear();
    }

    // A scene recording its events under `name`; its destruction is
    // recorded too. Only the director holds it after the next frame.
    Scene* scene(const std::string& name) {
        Scene* created = Scene::create();
        int handler = static_cast<int>(g_names.size()) + 1;
        g_names[handler] = name;
        created->registerScriptHandler(handler);
        Events* log = &events;
        created->setUserObject(new mobrel_test::TrackedRef(
            &gone[name], [log, name] { log->push_back(name + ":gone"); }));
        created->getUserObject()->release();
        return created;
    }

    // One frame; returns the events it caused.
    Events frame() {
        events.clear();
        director()->mainLoop(1.0f / 60);
        return events;
    }

    static Director* director() { return Director::getInstance(); }

    Events events;
    std::map<std::string, bool> gone;
};

Events kEnter(const std::string& name) {
    return {name + ":enter", name + ":enterTransitionFinish"};
}

Events concat(std::initializer_list<Events> parts) {
    Events all;
    for (const Events& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The first scene runs from the next frame, not at once.
TEST_F(SceneStackTest, RunWithSceneStartsOnTheNextFrame) {
    Scene* a = scene("A");
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(frame(), kEnter("A"));
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(frame(), Events{});
}

// A pushed scene covers the running one, which exits without cleanup and
// keeps its schedules (paused); popping cleans up the pushed scene (gone
// with the frame's autorelease pool) and brings the one below back with
// its schedules running again.
TEST_F(SceneStackTest, PushAndPopKeepTheSceneBelow) {
    Scene* a = scene("A");
    int ticks = 0;
    a->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    director()->runWithScene(a);
    frame();
    EXPECT_EQ(ticks, 1);

    director()->pushScene(scene("B"));
    EXPECT_EQ(frame(), concat({{"A:exitTransitionStart", "A:exit"}, kEnter("B")}));
    EXPECT_EQ(director()->getSceneCount(), 2u);
    frame();
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(a->isScheduled("tick"));

    director()->popScene();
    EXPECT_EQ(frame(),
              concat({{"B:exitTransitionStart", "B:exit", "B:cleanup"}, kEnter("A"), {"B:gone"}}));
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

// replaceScene exits, cleans up and releases the running scene.
TEST_F(SceneStackTest, ReplaceSceneCleansUpTheOldScene) {
    director()->runWithScene(scene("A"));
    frame();
    Scene* b = scene("B");
    director()->replaceScene(b);
    EXPECT_EQ(frame(),
              concat({{"A:exitTransitionStart", "A:exit", "A:cleanup"}, kEnter("B"), {"A:gone"}}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

// popToRootScene cleans up the covered scenes between at once, the running
// one on the next frame, and runs the root again.
TEST_F(SceneStackTest, PopToRootSceneCleansUpEverythingAbove) {
    director()->runWithScene(scene("A"));
    frame();
    director()->pushScene(scene("B"));
    frame();
    director()->pushScene(scene("C"));
    frame();

    events.clear();
    director()->popToRootScene();
    EXPECT_EQ(events, (Events{"B:cleanup"}));
    EXPECT_EQ(frame(), concat({{"C:exitTransitionStart", "C:exit", "C:cleanup"},
                               kEnter("A"),
                               {"B:gone", "C:gone"}}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

// Several changes within one frame: only the last one is run; a scene
// that never ran is cleaned up and released, the running one switches once.
TEST_F(SceneStackTest, ChangesWithinOneFrameTakeTheLast) {
    director()->runWithScene(scene("A"));
    frame();
    events.clear();
    director()->pushScene(scene("B"));
    director()->replaceScene(scene("C"));
    EXPECT_EQ(events, (Events{"B:cleanup"}));
    // B goes with the frame's autorelease pool.
    EXPECT_EQ(frame(), concat({{"A:exitTransitionStart", "A:exit"}, kEnter("C"), {"B:gone"}}));
    EXPECT_EQ(director()->getSceneCount(), 2u);

    // Pushed and popped before a frame: the running scene stays as it is.
    events.clear();
    director()->pushScene(scene("D"));
    director()->popScene();
    EXPECT_EQ(events, (Events{"D:cleanup"}));
    EXPECT_EQ(frame(), (Events{"D:gone"}));
    EXPECT_EQ(director()->getRunningScene()->getScriptHandler(), 3);
}

// Popping the last scene ends the frames: the scene exits, is cleaned up
// and released, and the director stops animating.
TEST_F(SceneStackTest, PoppingTheLastSceneEndsTheFrames) {
    director()->runWithScene(scene("A"));
    frame();
    unsigned int framesBefore = director()->getTotalFrames();
    director()->popScene();
    EXPECT_EQ(frame(), (Events{"A:exitTransitionStart", "A:exit", "A:cleanup", "A:gone"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneCount(), 0u);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(director()->getTotalFrames(), framesBefore);

    // Started again, the director runs a new first scene.
    director()->startAnimation();
    director()->runWithScene(scene("B"));
    EXPECT_EQ(frame(), kEnter("B"));
}

// Operations the stack cannot take are refused with one log line each and
// change nothing.
TEST_F(SceneStackTest, RefusedOperations) {
    Scene* a = scene("A");
    director()->runWithScene(a);
    frame();
    mobrel_test::CapturedOutput output(1);
    director()->runWithScene(scene("B"));
    director()->pushScene(a);
    director()->replaceScene(a);
    director()->pushScene(nullptr);
    director()->popToRootScene();
    std::string text = output.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4) << text;
    EXPECT_NE(text.find("runWithScene"), std::string::npos) << text;
    EXPECT_EQ(frame(), (Events{"B:gone"})) << "B was never taken";
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_EQ(director()->getRunningScene(), a);

    director()->popScene();
    frame();
    mobrel_test::CapturedOutput empty(1);
    director()->popScene();
    EXPECT_NE(empty.text().find("no scene to pop"), std::string::npos);
}

// The director's end exits and cleans up the running scene, cleans up the
// covered ones, and releases them all.
TEST_F(SceneStackTest, DirectorEndReleasesEveryScene) {
    director()->runWithScene(scene("A"));
    frame();
    director()->pushScene(scene("B"));
    frame();
    events.clear();
    Director::destroyInstance();
    EXPECT_EQ(events, (Events{"B:exitTransitionStart", "B:exit", "B:cleanup", "A:cleanup", "B:gone",
                              "A:gone"}));
}

} // namespace
