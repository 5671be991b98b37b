/*
 * Calls static Java methods for tests by class name, method name and signature, and builds their
 * arguments. The typed callers hand a lambda with the matching JNI function to call(), which finds
 * the method, runs the lambda and reports a missing method or an exception as a test failure.
 * Strings from text() live until the object is destroyed, so it must outlive the calls that use
 * them.
 */
#include "tests/jni/JavaStaticCalls.h"

#include <gtest/gtest.h>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"

namespace mobrel_test {

JavaStaticCalls::~JavaStaticCalls() {
    for (jobject string : m_strings)
        m_env->DeleteLocalRef(string);
}

jvalue JavaStaticCalls::text(const char16_t* utf16) {
    jvalue value;
    value.l = nullptr;
    if (!utf16) return value;
    // This constructor stops at the first zero unit, so the text cannot carry an embedded one.
    std::u16string units(utf16);
    value.l = m_env->NewString(reinterpret_cast<const jchar*>(units.data()),
                               static_cast<jsize>(units.size()));
    m_strings.push_back(value.l);
    return value;
}

jvalue JavaStaticCalls::flag(bool value) {
    jvalue result;
    result.z = value ? JNI_TRUE : JNI_FALSE;
    return result;
}

jvalue JavaStaticCalls::number(int value) {
    jvalue result;
    result.i = value;
    return result;
}

template <typename Call>
auto JavaStaticCalls::call(const char* className, const char* method, const char* signature,
                           Call invoke) {
    eng::JniLocalRef<jclass> type(m_env, m_env->FindClass(className));
    // Without a class there is nothing to look up, and the exception FindClass left forbids the
    // lookup.
    jmethodID id = type.get() ? m_env->GetStaticMethodID(type.get(), method, signature) : nullptr;
    EXPECT_TRUE(id) << className << "." << method << signature << " not found";
    if (!id) {
        m_env->ExceptionClear();
        // decltype only names the type and does not run invoke, so a failed lookup yields 0, false
        // or an empty string.
        return decltype(invoke(type.get(), id))();
    }
    auto result = invoke(type.get(), id);
    EXPECT_FALSE(m_env->ExceptionCheck())
        << className << "." << method << " threw " << eng::JniHelper::takePendingException(m_env);
    return result;
}

void JavaStaticCalls::callVoid(const char* className, const char* method, const char* signature,
                               const std::vector<jvalue>& arguments) {
    call(className, method, signature, [&](jclass type, jmethodID id) {
        m_env->CallStaticVoidMethodA(type, id, arguments.data());
        // call() stores the result in a variable, which void cannot be.
        return 0;
    });
}

bool JavaStaticCalls::callBoolean(const char* className, const char* method, const char* signature,
                                  const std::vector<jvalue>& arguments) {
    return call(className, method, signature, [&](jclass type, jmethodID id) {
        return m_env->CallStaticBooleanMethodA(type, id, arguments.data()) == JNI_TRUE;
    });
}

int JavaStaticCalls::callInt(const char* className, const char* method, const char* signature,
                             const std::vector<jvalue>& arguments) {
    return call(className, method, signature, [&](jclass type, jmethodID id) {
        return static_cast<int>(m_env->CallStaticIntMethodA(type, id, arguments.data()));
    });
}

std::u16string JavaStaticCalls::callText(const char* className, const char* method,
                                         const char* signature,
                                         const std::vector<jvalue>& arguments) {
    return call(className, method, signature, [&](jclass type, jmethodID id) {
        eng::JniLocalRef<jstring> result(m_env, static_cast<jstring>(m_env->CallStaticObjectMethodA(
                                                    type, id, arguments.data())));
        // The exception stays pending so that call() reports it; the marker only stands in for the
        // text.
        if (m_env->ExceptionCheck()) return std::u16string(u"<threw>");
        if (!result.get()) return std::u16string(u"<null>");
        jsize length = m_env->GetStringLength(result.get());
        std::u16string units(static_cast<size_t>(length), u'\0');
        m_env->GetStringRegion(result.get(), 0, length, reinterpret_cast<jchar*>(&units[0]));
        return units;
    });
}

jobject NewDesktopActivity(JNIEnv* env, const std::string& writableDirectory) {
    eng::JniLocalRef<jclass> type(env, env->FindClass("org/corvalenth/lib/DesktopActivity"));
    if (!type.get()) return nullptr;
    jmethodID constructor = env->GetMethodID(type.get(), "<init>", "(Ljava/lang/String;)V");
    eng::JniLocalRef<jstring> path(env,
                                   eng::JniHelper::newJavaString(env, writableDirectory.c_str()));
    eng::JniLocalRef<jobject> activity(env, env->NewObject(type.get(), constructor, path.get()));
    // The local reference ends with this function, so the caller gets a global one and must
    // release it with DeleteGlobalRef. The result is null when the class was not found or the
    // object could not be made.
    return activity.get() ? env->NewGlobalRef(activity.get()) : nullptr;
}

} // namespace mobrel_test
