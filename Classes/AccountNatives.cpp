// The native methods of org.corvalenth.lib.QVRNativeBridge that start account
// operations. The Java side calls them on the engine's rendering thread; each
// forwards to the account object on that thread. Java strings are read as
// UTF-8 (a null string as "") and released before the native call returns;
// their texts (names, passwords, tokens) are never logged.

#include <jni.h>

#include <string>
#include <vector>

#include "Classes/CHttpLoginAndRegist.h"
#include "engine/base/Log.h"
#include "engine/jni/JniLocalRef.h"
#include "engine/jni/JniString.h"

namespace {

std::string Utf8(JNIEnv* env, jstring text) { return eng::jstringToUtf8(env, text); }

// The elements of a Java string array in order; a null array or element as
// nothing or "".
std::vector<std::string> Utf8Array(JNIEnv* env, jobjectArray values, jsize count) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        eng::JniLocalRef<jstring> element(
            env, static_cast<jstring>(env->GetObjectArrayElement(values, i)));
        texts.push_back(Utf8(env, element.get()));
    }
    return texts;
}

CHttpLoginAndRegist* Account() { return CHttpLoginAndRegist::GetLARObj(); }

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_GetAvailableUserName(JNIEnv*,
                                                                                    jclass) {
    Account()->GetAvailableUserName();
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_Resgist(JNIEnv* env, jclass,
                                                                       jstring name,
                                                                       jstring password) {
    Account()->Regist(Utf8(env, name).c_str(), Utf8(env, password).c_str());
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_Login(JNIEnv* env, jclass,
                                                                     jstring name,
                                                                     jstring password) {
    Account()->Login(Utf8(env, name).c_str(), Utf8(env, password).c_str(), false);
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_LoginMD5(JNIEnv* env, jclass,
                                                                        jstring name,
                                                                        jstring password) {
    Account()->LoginMD5(Utf8(env, name).c_str(), Utf8(env, password).c_str(), false);
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_LoginCommon(
    JNIEnv* env, jclass, jstring first, jstring second, jstring third, jstring fourth) {
    Account()->LoginCommon(Utf8(env, first).c_str(), Utf8(env, second).c_str(),
                           Utf8(env, third).c_str(), Utf8(env, fourth).c_str());
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_LoginCommonEx(JNIEnv* env, jclass,
                                                                             jobjectArray values) {
    eng::log("[qvr] call LoginCommonEx");
    jsize count = values ? env->GetArrayLength(values) : 0;
    eng::log("[qvr] arg size is %d", static_cast<int>(count));
    Account()->LoginCommonEx(Utf8Array(env, values, count));
}

JNIEXPORT void JNICALL Java_org_corvalenth_lib_QVRNativeBridge_Get360AccessToken(JNIEnv* env,
                                                                                 jclass,
                                                                                 jstring code) {
    Account()->Get360AccessToken(Utf8(env, code).c_str());
}

} // extern "C"
