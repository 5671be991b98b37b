#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace mobrel_test {

// Static Java methods called from a test as Java code calls them, so that a
// native method is reached through the JVM's own resolution of the
// library's entry points (checked by -Xcheck:jni). Texts go in and come out
// as UTF-16, independent of the UTF-8 conversion under test. Each call
// expects no Java exception afterwards.
class JavaStaticCalls {
public:
    explicit JavaStaticCalls(JNIEnv* env) : m_env(env) {}
    ~JavaStaticCalls();
    JavaStaticCalls(const JavaStaticCalls&) = delete;
    JavaStaticCalls& operator=(const JavaStaticCalls&) = delete;

    // A Java string (null for nullptr), deleted with this object.
    jvalue text(const char16_t* utf16);
    static jvalue flag(bool value);
    static jvalue number(int value);

    // className: "org/corvalenth/lib/QVRNativeBridge" and the like.
    void callVoid(const char* className, const char* method, const char* signature,
                  const std::vector<jvalue>& arguments = {});
    bool callBoolean(const char* className, const char* method, const char* signature,
                     const std::vector<jvalue>& arguments = {});
    int callInt(const char* className, const char* method, const char* signature,
                const std::vector<jvalue>& arguments = {});
    // u"<null>" for a null result.
    std::u16string callText(const char* className, const char* method, const char* signature,
                            const std::vector<jvalue>& arguments = {});

private:
    template <typename Call>
    auto call(const char* className, const char* method, const char* signature, Call invoke);

    JNIEnv* m_env;
    std::vector<jobject> m_strings;
};

// A new org.corvalenth.lib.DesktopActivity with the writable directory, as
// the host makes it (a global reference the caller deletes); null on failure.
jobject NewDesktopActivity(JNIEnv* env, const std::string& writableDirectory);

} // namespace mobrel_test
