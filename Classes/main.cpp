#include "Classes/AppDelegate.h"
#include "engine/platform/AndroidLog.h"

// The native initialisation hook: the engine owns the delegate from here on.
extern "C" void mobrel_app_init(JNIEnv*, jobject) {
    eng::androidLog(eng::LogPriority::Debug, "main", "mobrel_app_init");
    new AppDelegate();
}
