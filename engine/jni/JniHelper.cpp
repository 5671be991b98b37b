/*
 * Gives native code on any thread a JNI environment, and builds static method lookup, exception
 * handling and string conversion on it. setJavaVM() must come first: getEnv() reads the stored
 * JavaVM and returns null without one. A thread the JVM does not know is attached there, and a
 * thread-local object detaches it at thread exit. The exception and string functions use the
 * environment they are passed, which must belong to the calling thread.
 */
#include "engine/jni/JniHelper.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "engine/jni/JniLocalRef.h"
#include "engine/jni/Utf16.h"
#include "engine/platform/AndroidLog.h"

namespace eng {

namespace {

const char kLogTag[] = "JniHelper";
constexpr jint kJniVersion = JNI_VERSION_1_6;
// Texts up to this many units convert without a heap buffer.
constexpr size_t kStackUnits = 256;

// Atomic because one thread stores it while others may be reading it through getEnv().
std::atomic<JavaVM*> g_javaVM{nullptr};

// Detaches the thread when it ends, if this utility attached it.
class ThreadAttachment {
public:
    ~ThreadAttachment() {
        if (m_vm) m_vm->DetachCurrentThread();
    }
    void attachedTo(JavaVM* vm) { m_vm = vm; }

private:
    JavaVM* m_vm = nullptr;
};

thread_local ThreadAttachment t_attachment;

JNIEnv* attachCurrentThread(JavaVM* vm) {
    char name[] = "mobrel-native";
    JavaVMAttachArgs arguments{kJniVersion, name, nullptr};
    JNIEnv* env = nullptr;
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), &arguments) != JNI_OK) {
        androidLog(LogPriority::Error, kLogTag, "cannot attach the thread to the JavaVM");
        return nullptr;
    }
    // Set only after a successful attach, so a thread that was already attached keeps a null m_vm
    // and is not detached here.
    t_attachment.attachedTo(vm);
    return env;
}

// A buffer of n char16_t units, on the stack when n is small.
class UnitBuffer {
public:
    explicit UnitBuffer(size_t n) {
        if (n > kStackUnits) m_heap.resize(n);
    }
    // The heap vector is empty exactly when n fits the stack: 256 units use m_stack, 257 use
    // m_heap.
    char16_t* data() { return m_heap.empty() ? m_stack : m_heap.data(); }

private:
    char16_t m_stack[kStackUnits];
    std::vector<char16_t> m_heap;
};

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_javaVM.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_javaVM.load(); }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = getJavaVM();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (status == JNI_OK) return env;
    if (status == JNI_EDETACHED) return attachCurrentThread(vm);
    androidLog(LogPriority::Error, kLogTag, "GetEnv failed with %d", static_cast<int>(status));
    return nullptr;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass classID = env->FindClass(className);
    if (!classID) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        androidLog(LogPriority::Error, kLogTag, "class %s not found", className);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        env->ExceptionClear();
        // On success the caller takes over this reference; on this path nobody else would delete
        // it.
        env->DeleteLocalRef(classID);
        androidLog(LogPriority::Error, kLogTag, "static method %s.%s%s not found", className,
                   methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

bool JniHelper::clearPendingException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

std::string JniHelper::takePendingException(JNIEnv* env) {
    JniLocalRef<jthrowable> exception(env, env->ExceptionOccurred());
    if (!exception.get()) return "";
    // Cleared before the calls below, which must not run with an exception pending; the local
    // reference keeps the throwable reachable.
    env->ExceptionClear();
    JniLocalRef<jclass> type(env, env->GetObjectClass(exception.get()));
    jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    JniLocalRef<jstring> text(
        env, static_cast<jstring>(env->CallObjectMethod(exception.get(), toString)));
    // toString() is Java code and may itself throw, which would leave no usable text.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "an exception whose toString() failed";
    }
    return toUtf8(env, text.get());
}

jstring JniHelper::newJavaString(JNIEnv* env, const char* utf8) {
    if (!utf8) return nullptr;
    size_t length = strlen(utf8);
    // One unit per byte is enough: a four-byte emoji becomes two units, an ASCII byte one.
    UnitBuffer units(length);
    size_t count = utf8ToUtf16(utf8, length, units.data());
    jstring text =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(count));
    if (!text) env->ExceptionClear();
    return text;
}

std::string JniHelper::toUtf8(JNIEnv* env, jstring text) {
    std::string utf8;
    if (!text) return utf8;
    jsize length = env->GetStringLength(text);
    UnitBuffer units(static_cast<size_t>(length));
    // Copies the units into the buffer, so there are no string characters to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    appendUtf16AsUtf8(units.data(), static_cast<size_t>(length), utf8);
    return utf8;
}

} // namespace eng
