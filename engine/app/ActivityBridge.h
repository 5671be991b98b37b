#pragma once

// What the activity's renderer calls, in the order an Android activity goes
// through its life: create (once the GL surface exists), one draw per frame,
// pause and resume, destroy. The desktop host calls the same functions.

#include <jni.h>

namespace eng {

class ActivityBridge {
public:
    // Runs the native initialisation hook, then launches the application;
    // returns its launch result (false also when the hook made no application).
    static bool onCreate(JNIEnv* env, jobject activity);
    // One frame of the director with dt seconds since the previous frame.
    static void onDrawFrame(float dt);
    static void onPause();
    static void onResume();
    // Destroys the application delegate, then ends the director and closes
    // the script engine.
    static void onDestroy();
};

} // namespace eng
