/*
 * Lets a C++ test program a Java recorder class and read back what it recorded, through that
 * class's static methods. The constructor resolves the class once; each later call looks its
 * method up, makes the call and then runs expectNoException(), so a Java exception becomes a
 * failure of the running test instead of disturbing the next JNI call. The stored JNIEnv belongs
 * to one thread, so the object must be used and destroyed on that thread.
 */
#include "tests/jni/CallRecorderClient.h"

#include <gtest/gtest.h>

#include <cstdarg>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"

namespace mobrel_test {

CallRecorderClient::CallRecorderClient(JNIEnv* env) : m_env(env) {
    eng::JniLocalRef<jclass> recorder(env, env->FindClass("org/corvalenth/testing/CallRecorder"));
    EXPECT_TRUE(recorder.get()) << "CallRecorder is not on the class path";
    // FindClass gives a local reference, which ends with its frame; the global one stays valid
    // until the destructor deletes it.
    m_recorder = static_cast<jclass>(env->NewGlobalRef(recorder.get()));
}

CallRecorderClient::~CallRecorderClient() { m_env->DeleteGlobalRef(m_recorder); }

void CallRecorderClient::reset() { callVoid("reset", "()V"); }

std::string CallRecorderClient::takeCalls() { return callText("takeCalls"); }

std::string CallRecorderClient::lastThread() { return callText("lastThread"); }

int CallRecorderClient::liveThreadCount() {
    jint count = m_env->CallStaticIntMethod(m_recorder, method("liveThreadCount", "()I"));
    expectNoException();
    return count;
}

void CallRecorderClient::willReturn(const std::string& name, const std::u16string& value) {
    eng::JniLocalRef<jstring> key(m_env, ascii(name));
    // The length is counted in UTF-16 units and passed explicitly, so a character outside the BMP
    // counts as 2 and an embedded zero does not end the text.
    eng::JniLocalRef<jstring> result(m_env,
                                     m_env->NewString(reinterpret_cast<const jchar*>(value.data()),
                                                      static_cast<jsize>(value.size())));
    callVoid("willReturn", "(Ljava/lang/String;Ljava/lang/String;)V", key.get(), result.get());
}

void CallRecorderClient::willReturnBoolean(const std::string& name, bool value) {
    eng::JniLocalRef<jstring> key(m_env, ascii(name));
    callVoid("willReturnBoolean", "(Ljava/lang/String;Z)V", key.get(),
             static_cast<jboolean>(value));
}

void CallRecorderClient::willReturnInt(const std::string& name, int value) {
    eng::JniLocalRef<jstring> key(m_env, ascii(name));
    callVoid("willReturnInt", "(Ljava/lang/String;I)V", key.get(), static_cast<jint>(value));
}

void CallRecorderClient::willReturnDouble(const std::string& name, double value) {
    eng::JniLocalRef<jstring> key(m_env, ascii(name));
    callVoid("willReturnDouble", "(Ljava/lang/String;D)V", key.get(), static_cast<jdouble>(value));
}

void CallRecorderClient::willThrow(const std::string& name) {
    eng::JniLocalRef<jstring> key(m_env, ascii(name));
    callVoid("willThrow", "(Ljava/lang/String;)V", key.get());
}

// Nothing checks the variadic arguments against the signature: "(Ljava/lang/String;I)V" needs a
// jstring and then a jint, which is why callers pass get() and cast their values.
void CallRecorderClient::callVoid(const char* name, const char* signature, ...) {
    jmethodID id = method(name, signature);
    va_list arguments;
    va_start(arguments, signature);
    m_env->CallStaticVoidMethodV(m_recorder, id, arguments);
    va_end(arguments);
    expectNoException();
}

// The recorder writes ASCII only, so JNI's own conversion is exact here.
std::string CallRecorderClient::callText(const char* name) {
    eng::JniLocalRef<jstring> result(m_env, static_cast<jstring>(m_env->CallStaticObjectMethod(
                                                m_recorder, method(name, "()Ljava/lang/String;"))));
    // Checked before the string is touched, since few JNI functions may be called with an
    // exception pending.
    expectNoException();
    if (!result.get()) return "";
    const char* chars = m_env->GetStringUTFChars(result.get(), nullptr);
    // Copied before the release, after which chars is no longer valid.
    std::string copy(chars);
    m_env->ReleaseStringUTFChars(result.get(), chars);
    return copy;
}

void CallRecorderClient::expectNoException() {
    if (eng::JniHelper::clearPendingException(m_env)) ADD_FAILURE() << "CallRecorder threw";
}

jmethodID CallRecorderClient::method(const char* name, const char* signature) {
    jmethodID id = m_env->GetStaticMethodID(m_recorder, name, signature);
    EXPECT_TRUE(id) << "CallRecorder." << name << signature << " is missing";
    return id;
}

jstring CallRecorderClient::ascii(const std::string& text) {
    // NewStringUTF expects modified UTF-8, which for ASCII text is the same bytes.
    return m_env->NewStringUTF(text.c_str());
}

} // namespace mobrel_test
