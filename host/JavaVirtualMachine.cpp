/*
 * Finds a libjvm.so, loads it at run time and creates the JVM through its JNI_CreateJavaVM.
 * start() uses the first candidate that can be read and returns a text naming the step that
 * failed; the JVM and environment pointers stay null unless it succeeds. The library is left
 * loaded, as the running JVM's code lives in it.
 */
#include "host/JavaVirtualMachine.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

const char kLibjvmInJdk[] = "/lib/server/libjvm.so";
const char* const kSystemJdks[] = {"/usr/lib/jvm/default-java",
                                   "/usr/lib/jvm/java-17-openjdk-amd64"};

std::string FirstExisting(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (access(path.c_str(), R_OK) == 0) return path;
    return "";
}

std::string Joined(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths)
        text += (text.empty() ? "" : ", ") + path;
    return text;
}

} // namespace

JavaVirtualMachine::~JavaVirtualMachine() {
    if (m_vm) m_vm->DestroyJavaVM();
}

std::vector<std::string> JavaVirtualMachine::libjvmCandidates() {
    const char* javaHome = getenv("JAVA_HOME");
    // An empty JAVA_HOME counts as unset. One that is set is the sole candidate, so a wrong value
    // is reported rather than hidden by another JDK.
    if (javaHome && *javaHome) return {std::string(javaHome) + kLibjvmInJdk};
    std::vector<std::string> candidates{std::string(MOBREL_BUILD_JAVA_HOME) + kLibjvmInJdk};
    for (const char* jdk : kSystemJdks) {
        std::string path = std::string(jdk) + kLibjvmInJdk;
        // The build's JDK may be one of the system's; it is then tried and reported once.
        if (std::find(candidates.begin(), candidates.end(), path) == candidates.end())
            candidates.push_back(path);
    }
    return candidates;
}

std::string JavaVirtualMachine::start(const std::vector<std::string>& options) {
    std::vector<std::string> candidates = libjvmCandidates();
    std::string libjvm = FirstExisting(candidates);
    if (libjvm.empty())
        return "no JVM found (looked for " + Joined(candidates) +
               "); install a JDK or set JAVA_HOME";
    void* library = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return "cannot load " + libjvm + ": " + dlerror();
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
    if (!create) return libjvm + " has no JNI_CreateJavaVM";

    std::vector<JavaVMOption> vmOptions;
    // The options point into the caller's strings, which outlive the create call; the cast is
    // there because JavaVMOption holds a plain char*.
    for (const std::string& option : options)
        vmOptions.push_back({const_cast<char*>(option.c_str()), nullptr});
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(vmOptions.size());
    arguments.options = vmOptions.data();
    // An option the JVM does not know makes the start fail instead of being dropped silently.
    arguments.ignoreUnrecognized = JNI_FALSE;
    jint status = create(&m_vm, reinterpret_cast<void**>(&m_env), &arguments);
    if (status != JNI_OK) {
        // Keeps the destructor from destroying a JVM that never started.
        m_vm = nullptr;
        m_env = nullptr;
        return "the JVM of " + libjvm + " did not start (JNI error " + std::to_string(status) + ")";
    }
    return "";
}
