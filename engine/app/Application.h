#pragma once

#include <jni.h>

namespace eng {

// The game's application delegate derives from this; the engine calls it on
// launch and when the activity goes to the background or comes back. There
// is one application per process.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null before the native initialisation hook ran.
    static Application* getInstance();

    // Runs once, when the engine is up; false stops the launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace eng

// The native initialisation hook: the game defines it to create its application
// delegate. The engine calls it once, with the JNI environment and the
// activity object, when its Java side initialises the library.
extern "C" void mobrel_app_init(JNIEnv* env, jobject activity);
