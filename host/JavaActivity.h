#pragma once

#include <jni.h>

#include <string>

// The host's handle on the application's Java stand-in for the activity,
// org.corvalenth.lib.DesktopActivity. Loading that class loads libmobrel
// through the JVM (JNI_OnLoad runs, the native methods resolve); its methods
// run the engine on the calling thread. A Java exception thrown by a call is
// printed and cleared.
class JavaActivity {
public:
    JavaActivity() = default;
    ~JavaActivity();
    JavaActivity(const JavaActivity&) = delete;
    JavaActivity& operator=(const JavaActivity&) = delete;

    // Makes the activity with the application's writable directory; "" or a
    // one-line reason (the class or the library could not be loaded).
    std::string open(JNIEnv* env, const std::string& writableDirectory);

    // Initialises the engine and launches the game; false when the launch
    // failed.
    bool create();
    void drawFrame(float dt);
    void pause();
    void resume();
    void destroy();

private:
    void callVoid(jmethodID method);

    JNIEnv* m_env = nullptr;
    jobject m_activity = nullptr;
    jmethodID m_onCreate = nullptr;
    jmethodID m_onDrawFrame = nullptr;
    jmethodID m_onPause = nullptr;
    jmethodID m_onResume = nullptr;
    jmethodID m_onDestroy = nullptr;
};
