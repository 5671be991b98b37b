// The native methods of the engine's Java renderer (org.corvalenth.eng.
// EngineRenderer): the activity's GL thread calls them in the order of the
// activity's life, and each forwards to the activity bridge on that thread.

#include <jni.h>

#include "engine/app/ActivityBridge.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeCreate(JNIEnv* env, jclass,
                                                                               jobject activity) {
    return eng::ActivityBridge::onCreate(env, activity) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeDrawFrame(JNIEnv*, jclass,
                                                                              jfloat dt) {
    eng::ActivityBridge::onDrawFrame(dt);
}

JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativePause(JNIEnv*, jclass) {
    eng::ActivityBridge::onPause();
}

JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeResume(JNIEnv*, jclass) {
    eng::ActivityBridge::onResume();
}

JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeDestroy(JNIEnv*, jclass) {
    eng::ActivityBridge::onDestroy();
}

} // extern "C"
