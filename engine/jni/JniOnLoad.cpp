// The library's load hook: the JVM runs it when the application's Java side
// loads libmobrel, before any native method of the library is resolved.

#include "engine/jni/JniHelper.h"
#include "engine/platform/AndroidLog.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::JniHelper::setJavaVM(vm);
    eng::androidLog(eng::LogPriority::Debug, "JniHelper", "JNI_OnLoad");
    return JNI_VERSION_1_6;
}
