#include "Classes/AppDelegate.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "Classes/Global.h"
#include "engine/app/ActivityBridge.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace {

using eng::ActivityBridge;
using eng::MusicState;
using mobrel_test::StdoutOf;

// The game configuration notes what it found and the order of the calls.
const char kGameConfig[] = R"(
order = 'gameconfig'
bindings_ready = type(eng) == 'table' and type(eng.assert) == 'function'
    and type(eng.dispatchCustomEvent) == 'function' and type(tolua) == 'table'
launches = 0
events = ''
function launch() order = order .. ',launch' launches = launches + 1 end
function DequeueEvent(code) events = events .. code .. ';' end
function _G_GET_CALLSTACK() return 'STACK TEXT' end
)";

// One application per process at a time: every test ends with onDestroy.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::getInstance()->setWritablePath(writable.path()));
        eng::FileUtils::createDirectory(scripts.file("publicscript"));
        eng::FileUtils::getInstance()->addSearchPath(scripts.path());
    }

    void TearDown() override {
        if (eng::Application::getInstance()) ActivityBridge::onDestroy();
        Global::Destroy();
        eng::LuaEngine::destroyInstance();
        eng::Director::destroyInstance();
        eng::AudioEngine::destroyInstance();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setSearchPaths({});
        eng::AutoreleasePool::getInstance()->clear();
    }

    // Launches through the activity's entry with this game configuration;
    // returns what the hook wrote on standard error.
    std::string Boot(const std::string& gameConfig = kGameConfig) {
        mobrel_test::writeFile(scripts.file("publicscript/gameconfig.lua"), gameConfig);
        mobrel_test::CapturedOutput err(2);
        launched = ActivityBridge::onCreate(nullptr, nullptr);
        return err.text();
    }

    static lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    static std::string GlobalText(const char* name) {
        lua_getglobal(L(), name);
        const char* text = lua_tostring(L(), -1);
        std::string result = text ? text : "<not text>";
        lua_pop(L(), 1);
        return result;
    }

    static eng::Director* director() { return eng::Director::getInstance(); }
    static MusicState music() { return eng::AudioEngine::getInstance()->getBackgroundMusicState(); }

    mobrel_test::TempDir writable;
    mobrel_test::TempDir scripts;
    bool launched = false;
};

TEST_F(AppDelegateTest, LaunchRunsTheHookTheConfigurationAndLaunch) {
    EXPECT_NE(Boot().find("D/main: mobrel_app_init\n"), std::string::npos);
    EXPECT_TRUE(launched);
    EXPECT_NE(eng::Application::getInstance(), nullptr);
    EXPECT_EQ(eng::ScriptEngineManager::getScriptEngine(), eng::LuaEngine::getInstance());
    EXPECT_EQ(GlobalText("order"), "gameconfig,launch");
    lua_getglobal(L(), "launches");
    EXPECT_EQ(lua_tointeger(L(), -1), 1);
    lua_getglobal(L(), "bindings_ready");
    EXPECT_TRUE(lua_toboolean(L(), -1));
    lua_settop(L(), 0);
    EXPECT_EQ(director()->getProjection(), eng::Director::Projection::_2D);

    // The Global made during the launch runs its main loop on the frames.
    sGlobal()->AddEvent(1000, 0);
    ActivityBridge::onDrawFrame(0.02f);
    EXPECT_EQ(GlobalText("events"), "1000;");
}

// Without a view the launch makes its own; a view the activity installed
// stays. Either way the design area is 960 x 640, stretched over the frame.
TEST_F(AppDelegateTest, LaunchSetsUpTheViewForTheDesignResolution) {
    const struct {
        const char* preinstalledName; // null: none
        int frameWidth;
        int frameHeight;
    } cases[] = {{nullptr, 960, 640}, {"activity view", 1280, 720}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preinstalledName ? c.preinstalledName : "no view");
        eng::GLView* preinstalled = nullptr;
        if (c.preinstalledName) {
            preinstalled = eng::GLView::create(c.preinstalledName, c.frameWidth, c.frameHeight);
            if (!preinstalled) GTEST_SKIP() << "no headless GL in this environment";
            director()->setOpenGLView(preinstalled);
            preinstalled->release();
        }
        Boot();
        eng::GLView* view = director()->getOpenGLView();
        if (!view) GTEST_SKIP() << "no headless GL in this environment";
        if (preinstalled) {
            EXPECT_EQ(view, preinstalled);
        }
        EXPECT_EQ(view->getViewName(), c.preinstalledName ? c.preinstalledName : "Cpp Tests");
        EXPECT_EQ(view->getFrameSize().width, c.frameWidth);
        EXPECT_EQ(view->getFrameSize().height, c.frameHeight);
        EXPECT_EQ(view->getDesignResolutionSize().width, 960);
        EXPECT_EQ(view->getDesignResolutionSize().height, 640);
        EXPECT_EQ(view->getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.frameWidth / 960.0f);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.frameHeight / 640.0f);
        EXPECT_EQ(director()->getProjection(), eng::Director::Projection::_2D);

        const struct {
            float x, y, clipX, clipY;
        } points[] = {{0, 0, -1, -1}, {960, 640, 1, 1}, {480, 320, 0, 0}, {960, 0, 1, -1}};
        for (const auto& p : points) {
            eng::Vec2 clip = director()->getProjectionMatrix().transformPoint(p.x, p.y);
            EXPECT_NEAR(clip.x, p.clipX, 1e-6) << p.x << "," << p.y;
            EXPECT_NEAR(clip.y, p.clipY, 1e-6) << p.x << "," << p.y;
        }
        ActivityBridge::onDestroy();
    }
}

// Background stops the frames and pauses the music; the foreground restarts
// the frames and resumes the music unless the scripts muted it.
TEST_F(AppDelegateTest, BackgroundAndForegroundFollowTheMusicSetting) {
    const struct {
        bool muted;
        MusicState afterResume;
    } cases[] = {{false, MusicState::Playing}, {true, MusicState::Paused}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muted ? "muted" : "not muted");
        Boot();
        eng::UserDefault::getInstance()->setBoolForKey("system_var2", c.muted);
        ASSERT_EQ(music(), MusicState::Playing);

        ActivityBridge::onPause();
        EXPECT_FALSE(director()->isAnimating());
        EXPECT_EQ(music(), MusicState::Paused);
        sGlobal()->AddEvent(1000, 0);
        ActivityBridge::onDrawFrame(0.02f);
        EXPECT_EQ(GlobalText("events"), "");

        ActivityBridge::onResume();
        EXPECT_TRUE(director()->isAnimating());
        EXPECT_EQ(music(), c.afterResume);
        ActivityBridge::onDrawFrame(0.02f);
        EXPECT_EQ(GlobalText("events"), "1000;");

        ActivityBridge::onDestroy();
        eng::AudioEngine::destroyInstance();
    }
}

TEST_F(AppDelegateTest, ScriptErrorInLaunchIsReportedAndFramesGoOn) {
    std::string config = std::string(kGameConfig) + "function launch() error('launch failed') end";
    std::string log = StdoutOf([&] { Boot(config); });
    EXPECT_TRUE(launched);
    EXPECT_NE(log.find("error running function:"), std::string::npos) << log;
    EXPECT_NE(log.find("launch failed"), std::string::npos) << log;
    EXPECT_EQ(lua_gettop(L()), 0);

    unsigned int frames = director()->getTotalFrames();
    sGlobal()->AddEvent(1004, 0);
    for (int i = 0; i < 3; ++i)
        ActivityBridge::onDrawFrame(0.02f);
    EXPECT_EQ(director()->getTotalFrames(), frames + 3);
    EXPECT_EQ(GlobalText("events"), "1004;");
}

// The launch installs the error recorder: a failed script assertion lands in
// the error log with the call stack after it.
TEST_F(AppDelegateTest, ScriptAssertionsAreRecordedInTheErrorLog) {
    Boot(std::string(kGameConfig) + "function launch() pcall(eng.assert, false, 'boom') end");
    std::string log = mobrel_test::readFile(writable.file("error.log"));
    EXPECT_EQ(log.rfind("boom \n memoryinfo: 0.0M/0.0M \n  ", 0), 0u) << log;
    EXPECT_NE(log.find("\n\nSTACK TEXT \n"), std::string::npos) << log;
}

// onDestroy ends the audio and the Global with its queued events; the next
// sGlobal() starts a new, empty one.
TEST_F(AppDelegateTest, DestroyEndsTheAudioAndTheGlobal) {
    Boot();
    sGlobal()->AddEvent(1000, 0);
    ActivityBridge::onPause();
    ActivityBridge::onDestroy();
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
    EXPECT_EQ(music(), MusicState::Ended);
    ActivityBridge::onResume();
    EXPECT_EQ(music(), MusicState::Ended);

    // The new Global's first tick makes its connection, which finds no
    // protocol file here; no event of the old one is dispatched.
    EXPECT_EQ(StdoutOf([] { sGlobal()->MainLoop(0.02f); }),
              "[QVR]:Load protocol failed\n"
              "[qvr]LoadNetConf: network/Protocol.xml not found in the search paths; tried " +
                  scripts.file("network/Protocol.xml") + "\n");
}

} // namespace
