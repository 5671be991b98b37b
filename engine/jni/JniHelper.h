#pragma once

// The engine's JNI utility. It provides the process's JavaVM (kept from
// JNI_OnLoad), the JNI environment of the calling thread (a thread that is
// not attached is attached on first use and detached when it ends), lookup of
// static methods by class name, method name and signature, and conversion
// between UTF-8 and Java strings. It leaves out instance methods and fields,
// caching of classes and method ids, registering natives, and class loaders:
// classes are found through FindClass, that is through the loader of the
// Java caller, or the system class loader on a thread with no Java frames.

#include <jni.h>

#include <string>

namespace eng {

// One found static method. classID is a local reference the caller deletes.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    // The JavaVM of the process; null until JNI_OnLoad ran (or after it was set to null).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's JNI environment. A thread that is not attached is
    // attached (as a daemon, so it never holds up the JVM's shutdown) and
    // detached when it ends. Null when there is no JavaVM or attaching failed.
    static JNIEnv* getEnv();

    // Looks up the static method of className ("a/b/C") by name and JNI
    // signature. False when there is no JavaVM or the class or method is
    // missing; the Java exception of a failed lookup is cleared.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);

    // Clears the pending Java exception, if any, after printing it on standard
    // error; true when there was one.
    static bool clearPendingException(JNIEnv* env);
    // The pending Java exception's toString() text, the exception cleared;
    // "" when none is pending.
    static std::string takePendingException(JNIEnv* env);

    // A new Java string (a local reference) with the text of a UTF-8 string;
    // null for null (and when the JVM is out of memory, the error cleared).
    // Malformed UTF-8 becomes U+FFFD.
    static jstring newJavaString(JNIEnv* env, const char* utf8);
    // The text of a Java string as UTF-8; "" for null. Unpaired surrogates
    // become U+FFFD.
    static std::string toUtf8(JNIEnv* env, jstring text);
};

} // namespace eng
