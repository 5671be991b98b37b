/*
 * Takes the game through launch, background, foreground and shutdown. Launch prepares the view and
 * the script engine, loads the settings and hands them to the HTTP client, then runs the
 * configuration script and finally the Lua entry function. Each of these steps relies on earlier
 * ones, so their order is part of the code's contract.
 */
#include "Classes/AppDelegate.h"

#include "Classes/CCrossPlatform.h"
#include "Classes/CallLuaFun.h"
#include "Classes/FileLog.h"
#include "Classes/GameSettings.h"
#include "Classes/Global.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/GLView.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"

namespace {
const float kDesignWidth = 960;
const float kDesignHeight = 640;
} // namespace

AppDelegate::~AppDelegate() {
    // Requests still in flight are abandoned: their completions would reach
    // scripts and objects that are going away.
    eng::HttpClient::destroyInstance();
    eng::AudioEngine::getInstance()->end();
    Global::Destroy();
}

bool AppDelegate::applicationDidFinishLaunching() {
    SetUpView();
    SetUpScriptEngine();
    // Must come before the next line, which reads the loaded settings.
    GameSettings::Load();
    eng::HttpClient::getInstance()->setSettings(GameSettings::Get().Http());
    // Runs a script, so the script engine has to be registered by now; "launch" comes after it and
    // can count on the game configuration.
    CCrossPlatform::LoadGameConfig();
    CallLuaFun("launch", LUA_RET_NONE);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->stopAnimation();
    eng::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    if (!eng::UserDefault::getInstance()->getBoolForKey("system_var2", false))
        eng::AudioEngine::getInstance()->resumeBackgroundMusic();
}

void AppDelegate::SetUpView() {
    eng::Director* director = eng::Director::getInstance();
    if (!director->getOpenGLView()) {
        // On a device the activity's view exists already; elsewhere make one.
        if (eng::GLView* view = eng::GLView::create("Cpp Tests")) {
            director->setOpenGLView(view);
            view->release();
        }
    }
    director->setProjection(eng::Director::Projection::_2D);
    // Asked for again because creating a view may have failed; launch then goes on without a
    // design resolution.
    if (eng::GLView* view = director->getOpenGLView())
        view->setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ExactFit);
}

void AppDelegate::SetUpScriptEngine() {
    eng::LuaEngine* engine = eng::LuaEngine::getInstance();
    eng::ScriptEngineManager::setScriptEngine(engine);
    // Set before the libraries are opened and before the first game script runs, so that errors
    // from either can reach FileLog.
    engine->setErrorRecorder(FileLog);
    eng::openEngineScriptLibraries();
}
