/*
 * Gives the tests of one program a shared JVM, started and loaded with libmobrel on the first
 * request. The outcome stays in a function-local static, so later requests get the same
 * environment, or the same start error reported again as a failure of the asking test. A failed
 * start is not tried again.
 */
#include "tests/jni/TestJvm.h"

#include <gtest/gtest.h>

#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"
#include "host/JavaVirtualMachine.h"
#include "host/ProcessPaths.h"

namespace mobrel_test {

namespace {

// The JVM lives until the program exits; the engine lets go of it first.
struct TestJvm {
    ~TestJvm() { eng::JniHelper::setJavaVM(nullptr); }

    JavaVirtualMachine jvm;
    std::string error;
};

std::string StartAndLoadLibrary(JavaVirtualMachine& jvm, const std::string& classPath) {
    // The directory is looked up through a symbol of the already loaded library, so Java is
    // pointed at that same copy.
    std::string libraryDirectory = LoadedObjectDirectory("JNI_OnLoad");
    if (libraryDirectory.empty()) return "libmobrel.so is not loaded";
    std::string error =
        jvm.start({"-Djava.class.path=" + classPath, "-Djava.library.path=" + libraryDirectory,
                   "-Xcheck:jni", "-Xrs"});
    if (!error.empty()) return error;
    JNIEnv* env = jvm.env();
    eng::JniLocalRef<jclass> loader(env, env->FindClass("org/corvalenth/testing/NativeLibrary"));
    if (!loader.get())
        return "cannot load libmobrel through Java: " + eng::JniHelper::takePendingException(env);
    // Finding the class is not enough: the engine must also have received its JavaVM pointer.
    if (!eng::JniHelper::getJavaVM()) return "JNI_OnLoad did not run";
    return "";
}

} // namespace

JNIEnv* TestJvmEnv(const std::string& classPath) {
    static TestJvm* testJvm = [&classPath] {
        static TestJvm instance;
        instance.error = StartAndLoadLibrary(instance.jvm, classPath);
        return &instance;
    }();
    if (!testJvm->error.empty()) {
        ADD_FAILURE() << testJvm->error;
        return nullptr;
    }
    return testJvm->jvm.env();
}

} // namespace mobrel_test
