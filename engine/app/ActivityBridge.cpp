/*
 * Passes the activity's life-cycle calls on to the application and the director. The native hook
 * must run first in onCreate, as the application is looked up right after it; pause and resume do
 * nothing while there is none.
 */
#include "engine/app/ActivityBridge.h"

#include "engine/app/Application.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"

namespace eng {

bool ActivityBridge::onCreate(JNIEnv* env, jobject activity) {
    mobrel_app_init(env, activity);
    Application* application = Application::getInstance();
    return application && application->applicationDidFinishLaunching();
}

void ActivityBridge::onDrawFrame(float dt) { Director::getInstance()->mainLoop(dt); }

void ActivityBridge::onPause() {
    if (Application* application = Application::getInstance())
        application->applicationDidEnterBackground();
}

void ActivityBridge::onResume() {
    if (Application* application = Application::getInstance())
        application->applicationWillEnterForeground();
}

void ActivityBridge::onDestroy() {
    // Deleting null is allowed, so this holds without an application too.
    delete Application::getInstance();
    Director::destroyInstance();
    LuaEngine::destroyInstance();
    // Comes last, to release what the teardown above may have left in the pool.
    AutoreleasePool::getInstance()->clear();
}

} // namespace eng
