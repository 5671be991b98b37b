#include "engine/app/ActivityBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "tests/support/TrackedRef.h"

namespace {

using eng::ActivityBridge;
using eng::Application;

// What the test hook and the recording application saw, in order.
std::vector<std::string> g_events;

struct HookSettings {
    bool createApplication = true;
    bool launchResult = true;
    JNIEnv* seenEnv = nullptr;
    jobject seenActivity = nullptr;
};
HookSettings g_hook;

class RecordingApplication : public Application {
public:
    ~RecordingApplication() override { g_events.push_back("destroyed"); }

    bool applicationDidFinishLaunching() override {
        g_events.push_back("launch");
        return g_hook.launchResult;
    }
    void applicationDidEnterBackground() override { g_events.push_back("background"); }
    void applicationWillEnterForeground() override { g_events.push_back("foreground"); }
};

using Tracked = mobrel_test::TrackedRef;

class ActivityBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_events.clear();
        g_hook = HookSettings();
    }

    void TearDown() override {
        delete Application::getInstance();
        eng::Director::destroyInstance();
        eng::LuaEngine::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    // Stand-ins for the JNI environment and the activity: the engine only
    // hands them to the hook, so any distinct addresses do.
    JNIEnv* env() { return reinterpret_cast<JNIEnv*>(&m_envStandIn); }
    jobject activity() { return reinterpret_cast<jobject>(&m_activityStandIn); }

private:
    int m_envStandIn = 0;
    int m_activityStandIn = 0;
};

class ActivityBridgeLaunchTest : public ActivityBridgeTest,
                                 public ::testing::WithParamInterface<bool> {};

// onCreate runs the hook with the given pointers, then launches the
// application it made and returns the launch result.
TEST_P(ActivityBridgeLaunchTest, CreateRunsTheHookThenLaunches) {
    g_hook.launchResult = GetParam();
    EXPECT_EQ(ActivityBridge::onCreate(env(), activity()), GetParam());
    EXPECT_EQ(g_hook.seenEnv, env());
    EXPECT_EQ(g_hook.seenActivity, activity());
    EXPECT_EQ(g_events, (std::vector<std::string>{"hook", "launch"}));
    EXPECT_NE(dynamic_cast<RecordingApplication*>(Application::getInstance()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LaunchResult, ActivityBridgeLaunchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Launched" : "Refused";
                         });

// A hook that makes no application makes the launch fail.
TEST_F(ActivityBridgeTest, CreateWithoutAnApplicationReturnsFalse) {
    g_hook.createApplication = false;
    EXPECT_FALSE(ActivityBridge::onCreate(env(), activity()));
    EXPECT_EQ(g_events, (std::vector<std::string>{"hook"}));
    EXPECT_EQ(Application::getInstance(), nullptr);
}

// Pause and resume reach the delegate; without one they do nothing.
TEST_F(ActivityBridgeTest, PauseAndResumeReachTheDelegate) {
    ActivityBridge::onPause();
    ActivityBridge::onResume();
    EXPECT_TRUE(g_events.empty());

    ASSERT_TRUE(ActivityBridge::onCreate(env(), activity()));
    ActivityBridge::onPause();
    ActivityBridge::onResume();
    ActivityBridge::onPause();
    EXPECT_EQ(g_events, (std::vector<std::string>{"hook", "launch", "background", "foreground",
                                                  "background"}));
}

// Each draw call is one director frame with its dt.
TEST_F(ActivityBridgeTest, DrawFrameRunsADirectorFrame) {
    std::vector<float> updates;
    int target = 0;
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(
        &target, 0, false, [&updates](float dt) { updates.push_back(dt); });
    bool destroyed = false;
    (new Tracked(&destroyed))->autorelease();

    ActivityBridge::onDrawFrame(0.25f);
    ActivityBridge::onDrawFrame(0.5f);
    EXPECT_EQ(updates, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), 2u);
    EXPECT_TRUE(destroyed);
}

// onDestroy deletes the delegate, ends the director and closes the script
// engine: each comes back fresh afterwards.
TEST_F(ActivityBridgeTest, DestroyEndsTheDelegateTheDirectorAndTheScriptEngine) {
    ASSERT_TRUE(ActivityBridge::onCreate(env(), activity()));
    ActivityBridge::onDrawFrame(0.25f);
    eng::LuaEngine* engine = eng::LuaEngine::getInstance();
    eng::ScriptEngineManager::setScriptEngine(engine);
    ASSERT_EQ(engine->executeString("marker = 5 return marker"), 5);

    ActivityBridge::onDestroy();
    EXPECT_EQ(g_events, (std::vector<std::string>{"hook", "launch", "destroyed"}));
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_EQ(eng::ScriptEngineManager::getScriptEngine(), nullptr);
    EXPECT_EQ(eng::LuaEngine::getInstance()->executeString("return marker == nil"), 1);
    EXPECT_EQ(eng::Director::getInstance()->getTotalFrames(), 0u);

    // A later launch works as the first did.
    g_events.clear();
    EXPECT_TRUE(ActivityBridge::onCreate(env(), activity()));
    EXPECT_EQ(g_events, (std::vector<std::string>{"hook", "launch"}));
}

} // namespace

// The game's native initialisation hook, here making the recording delegate.
extern "C" void mobrel_app_init(JNIEnv* env, jobject activity) {
    g_hook.seenEnv = env;
    g_hook.seenActivity = activity;
    g_events.push_back("hook");
    if (g_hook.createApplication) new RecordingApplication();
}
