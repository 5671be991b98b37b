// The native methods of the engine's Java renderer (org.corvalenth.eng.
// EngineRenderer): the activity's GL thread calls them in the order of the
// activity's life, and each forwards to the activity bridge on that thread;
// the input methods hand the activity's touches and keys to the director.

#include <jni.h>

#include <algorithm>
#include <vector>

#include "engine/app/ActivityBridge.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

// The platform's key codes of the keys the engine handles.
constexpr jint kAndroidKeyBack = 4;
// Both codes are translated by engineKey(); a key without a case there never reaches the director.
constexpr jint kAndroidKeyMenu = 82;

using TouchHandler = void (eng::Director::*)(size_t, const int[], const float[], const float[]);

// Passes a single touch through the director's array-based handlers, as three arrays of one
// element. The arrays are locals, so the pointers are valid only until the handler returns.
// Without a director the touch is dropped.
void handleTouch(TouchHandler handler, jint id, jfloat x, jfloat y) {
    eng::Director* director = eng::Director::existingInstance();
    if (!director) return;
    const int ids[] = {id};
    const float xs[] = {x};
    const float ys[] = {y};
    (director->*handler)(1, ids, xs, ys);
}

// The touches of three parallel arrays; arrays of different lengths are
// the caller's mistake: the touches all three describe are taken.
void handleTouches(JNIEnv* env, TouchHandler handler, jintArray ids, jfloatArray xs,
                   jfloatArray ys) {
    // The null checks come before the first GetArrayLength(), since JNI does not accept a null
    // array there. Asking for the existing director also means that a touch by itself does not
    // have to bring one into being.
    eng::Director* director = eng::Director::existingInstance();
    if (!director || !ids || !xs || !ys) return;
    // The shortest length bounds all three copies below, so no region read runs past the end of
    // its array. Lengths of 3, 2 and 3 give a count of 2, and the third id and y are left out.
    jsize count =
        std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    if (count != env->GetArrayLength(ids) || count != env->GetArrayLength(xs))
        eng::log("EngineRenderer: touch arrays of different lengths; %d touches taken",
                 static_cast<int>(count));
    // The region calls copy the Java elements into these vectors, so there are no pinned arrays to
    // release afterwards. The vectors must have their full size before the copy, because JNI
    // writes through data() and cannot grow them.
    std::vector<jint> touchIds(static_cast<size_t>(count));
    std::vector<jfloat> touchXs(static_cast<size_t>(count)), touchYs(static_cast<size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, touchIds.data());
    env->GetFloatArrayRegion(xs, 0, count, touchXs.data());
    env->GetFloatArrayRegion(ys, 0, count, touchYs.data());
    // The handler takes plain int while JNI fills jint. Converting element by element avoids a
    // pointer cast that would rely on both being the same type.
    std::vector<int> plainIds(touchIds.begin(), touchIds.end());
    (director->*handler)(plainIds.size(), plainIds.data(), touchXs.data(), touchYs.data());
}

// KEY_NONE doubles as the mark for a key the engine does not handle; nativeKeyEvent tests for it.
// A new key needs a constant above and a case here.
eng::EventKeyboard::KeyCode engineKey(jint keyCode) {
    switch (keyCode) {
    case kAndroidKeyBack:
        return eng::EventKeyboard::KeyCode::KEY_BACK;
    case kAndroidKeyMenu:
        return eng::EventKeyboard::KeyCode::KEY_MENU;
    default:
        return eng::EventKeyboard::KeyCode::KEY_NONE;
    }
}

} // namespace

extern "C" {

// The bridge's bool is turned into a jboolean, so Java learns whether creation succeeded.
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

// Begin and end carry one touch per call as plain values, while move and cancel carry a batch in
// arrays. That is why only the latter two need the JNI environment.
JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                 jint id, jfloat x,
                                                                                 jfloat y) {
    handleTouch(&eng::Director::handleTouchesBegin, id, x, y);
}

JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                               jint id, jfloat x,
                                                                               jfloat y) {
    handleTouch(&eng::Director::handleTouchesEnd, id, x, y);
}

JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                jintArray ids,
                                                                                jfloatArray xs,
                                                                                jfloatArray ys) {
    handleTouches(env, &eng::Director::handleTouchesMove, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeTouchesCancel(
    JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    handleTouches(env, &eng::Director::handleTouchesCancel, ids, xs, ys);
}

// Returns JNI_TRUE just when the key was handed to the director. Code 82 becomes KEY_MENU and is
// passed on for a press as well as for a release; a code without a case becomes KEY_NONE and gives
// JNI_FALSE, as does a missing director.
JNIEXPORT jboolean JNICALL Java_org_corvalenth_eng_EngineRenderer_nativeKeyEvent(JNIEnv*, jclass,
                                                                                 jint keyCode,
                                                                                 jboolean pressed) {
    eng::EventKeyboard::KeyCode key = engineKey(keyCode);
    eng::Director* director = eng::Director::existingInstance();
    if (key == eng::EventKeyboard::KeyCode::KEY_NONE || !director) return JNI_FALSE;
    director->handleKeyEvent(key, pressed == JNI_TRUE);
    return JNI_TRUE;
}

} // extern "C"
