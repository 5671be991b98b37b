// The native methods of org.corvalenth.lib.QVRNativeBridge but the account
// ones (AccountNatives.cpp): the generic calls of a Lua function that Java
// names, and the fixed targets (the game configuration, the 91 channel's
// login, stored boolean settings, the loading indicator, crash reports).
// Java strings are read as UTF-8 for the call, a null one as "". Each runs on
// the thread Java calls it on: all but the stored settings reach Lua or the
// engine and must come from the renderer's thread (the Java side queues them
// there).

#include <jni.h>

#include <memory>
#include <string>

#include "Classes/CCrossPlatform.h"
#include "Classes/CallLuaFun.h"
#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniString.h"
#include "engine/platform/UserDefault.h"

using eng::jstringToUtf8;

extern "C" {

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunction(JNIEnv* env, jclass,
                                                                               jstring name) {
    CallLuaFun(jstringToUtf8(env, name), LUA_RET_NONE);
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionOnePar(
    JNIEnv* env, jclass, jstring name, jstring argument) {
    CallLuaFun(jstringToUtf8(env, name), LUA_RET_NONE, jstringToUtf8(env, argument).c_str());
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionOneBPar(
    JNIEnv* env, jclass, jstring name, jboolean flag) {
    CallLuaFun(jstringToUtf8(env, name), LUA_RET_NONE, flag == JNI_TRUE, "");
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionTwoPar(
    JNIEnv* env, jclass, jstring name, jboolean flag, jstring argument) {
    CallLuaFun(jstringToUtf8(env, name), LUA_RET_NONE, flag == JNI_TRUE,
               jstringToUtf8(env, argument).c_str());
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionVSSS(
    JNIEnv* env, jclass, jstring name, jstring first, jstring second) {
    eng::log("%s", "[qvr] call Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionVSSS");
    CallLuaFun(jstringToUtf8(env, name), LUA_RET_NONE, jstringToUtf8(env, first).c_str(),
               jstringToUtf8(env, second).c_str());
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionVSSSS(
    JNIEnv* env, jclass, jstring name, jstring first, jstring second, jstring third) {
    eng::log("%s", "[qvr] call Java_org_corvalenth_lib_QVRNativeBridge_CallLuaFunctionVSSSS");
    CallLuaFun(jstringToUtf8(env, name), LUA_RET_NONE, jstringToUtf8(env, first).c_str(),
               jstringToUtf8(env, second).c_str(), jstringToUtf8(env, third).c_str());
}

JNIEXPORT jboolean JNICALL
Java_org_corvalenth_lib_QVRNativeBridge_CallBooleanLuaFunction(JNIEnv* env, jclass, jstring name) {
    return LuaWordToBool(CallLuaFun(jstringToUtf8(env, name), LUA_RET_BOOLEAN)) ? JNI_TRUE
                                                                                : JNI_FALSE;
}

// A function that gives no text (or fails) answers "", not null: Java
// callers take the result as a text.
JNIEXPORT jstring JNICALL Java_org_corvalenth_lib_QVRNativeBridge_CallStringLuaOnePar(
    JNIEnv* env, jclass, jstring name, jstring argument) {
    std::unique_ptr<std::string> text = LuaWordToString(
        CallLuaFun(jstringToUtf8(env, name), LUA_RET_STRING, jstringToUtf8(env, argument).c_str()));
    return eng::JniHelper::newJavaString(env, text ? text->c_str() : "");
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_LoadGameConfig(JNIEnv*, jclass) {
    CCrossPlatform::LoadGameConfig();
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_Login91ToServer(JNIEnv* env, jclass,
                                                                               jstring first,
                                                                               jstring second,
                                                                               jstring third) {
    CallLuaFun("LoginFrame_91_login", LUA_RET_NONE, jstringToUtf8(env, first).c_str(),
               jstringToUtf8(env, second).c_str(), jstringToUtf8(env, third).c_str());
}

JNIEXPORT jboolean JNICALL Java_org_corvalenth_lib_QVRNativeBridge_Is91OpenPlatform(JNIEnv*,
                                                                                    jclass) {
    return CCrossPlatform::Is91OpenPlatform() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_corvalenth_lib_QVRNativeBridge_GetBoolUserDefault(JNIEnv* env,
                                                                                      jclass,
                                                                                      jstring key) {
    return eng::UserDefault::getInstance()->getBoolForKey(jstringToUtf8(env, key), false)
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_SetBoolUserDefault(JNIEnv* env,
                                                                                  jclass,
                                                                                  jstring key,
                                                                                  jboolean value) {
    eng::UserDefault::getInstance()->setBoolForKey(jstringToUtf8(env, key), value == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_StartLoading(JNIEnv*, jclass) {
    CCrossPlatform::StartLoading("");
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_StopLoading(JNIEnv*, jclass) {
    CCrossPlatform::StopLoading();
}

JNIEXPORT jint JNICALL Java_org_corvalenth_lib_QVRNativeBridge_SendCrashReportToServer(
    JNIEnv* env, jclass, jstring report) {
    CallLuaFun("sendPreviousReportsToServer", LUA_RET_NONE, jstringToUtf8(env, report).c_str());
    return 0;
}

} // extern "C"
