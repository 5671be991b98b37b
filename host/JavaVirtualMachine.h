#pragma once

// The JVM of a desktop program that stands in for the activity's process:
// libjvm.so of a JDK, loaded at run time, and the one JVM a process may ever
// create. The calling thread becomes the JVM's main thread.

#include <jni.h>

#include <string>
#include <vector>

class JavaVirtualMachine {
public:
    JavaVirtualMachine() = default;
    // Destroys the JVM (it waits for the Java side's non-daemon threads).
    ~JavaVirtualMachine();
    JavaVirtualMachine(const JavaVirtualMachine&) = delete;
    JavaVirtualMachine& operator=(const JavaVirtualMachine&) = delete;

    // Where libjvm.so is looked for, in order: $JAVA_HOME's alone when
    // JAVA_HOME is set, else the JDK the build used and the system's default.
    static std::vector<std::string> libjvmCandidates();

    // Loads libjvm.so and creates the JVM with the given options (such as
    // "-Djava.class.path=..."). "" when it runs, else a one-line reason.
    std::string start(const std::vector<std::string>& options);

    // The main thread's environment; null before start.
    JNIEnv* env() const { return m_env; }

private:
    JavaVM* m_vm = nullptr;
    JNIEnv* m_env = nullptr;
};
