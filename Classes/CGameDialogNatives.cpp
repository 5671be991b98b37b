// The native methods of org.corvalenth.lib.CGameDialog: the input dialog's
// answer, and the saved-account list of the login dialog. Java strings are
// read as UTF-8 for the call, a null one as "". The list's queries only read
// the stored settings and may come from any thread; the others call Lua and
// must come from the renderer's thread (the Java side queues them there).

#include <jni.h>

#include <string>

#include "Classes/CallLuaFun.h"
#include "Classes/SavedAccounts.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniString.h"

using eng::jstringToUtf8;

namespace {

// What GetLastUserPwdByPos gives for a kind.
enum SavedAccountField { kAccountName = 1, kAccountPassword = 2 };

std::string SavedAccountText(jint position, jint kind) {
    if (position < 0) return "";
    if (kind == kAccountName) return GetUsernameByID(static_cast<unsigned>(position));
    if (kind == kAccountPassword) return GetPasswordByID(static_cast<unsigned>(position));
    return "";
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_corvalenth_lib_CGameDialog_InputOk(JNIEnv* env, jclass,
                                                                   jstring first, jstring second) {
    CallLuaFun("input_callback_function", LUA_RET_NONE, jstringToUtf8(env, first).c_str(),
               jstringToUtf8(env, second).c_str());
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_CGameDialog_DelUserPwd(JNIEnv* env, jclass,
                                                                      jstring name) {
    CallLuaFun("UDK_DelUserPwd", LUA_RET_NONE, jstringToUtf8(env, name).c_str());
}

JNIEXPORT jint JNICALL Java_org_corvalenth_lib_CGameDialog_GetSavedUserPwdsCount(JNIEnv*, jclass) {
    return GetLastUserPwdsCount();
}

JNIEXPORT jstring JNICALL Java_org_corvalenth_lib_CGameDialog_GetLastUserPwdByPos(JNIEnv* env,
                                                                                  jclass,
                                                                                  jint position,
                                                                                  jint kind) {
    return eng::JniHelper::newJavaString(env, SavedAccountText(position, kind).c_str());
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_CGameDialog_AddLastUserPwds(JNIEnv* env, jclass,
                                                                           jstring name,
                                                                           jstring password) {
    CallLuaFun("UDK_AddLastUserPwds", LUA_RET_NONE, jstringToUtf8(env, name).c_str(),
               jstringToUtf8(env, password).c_str());
}

} // extern "C"
