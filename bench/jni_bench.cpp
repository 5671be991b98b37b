// A Java call with a text result through the JNI layer (JH_GetAbsolutePath),
// against the same raw JNI sequence written inline: class and method lookup,
// the call, the copy of the string's UTF-8 and the releases. Both call the
// application's Java side in a JVM started here.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Classes/JavaCalls.h"
#include "bench/BenchRatio.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JniLocalRef.h"
#include "host/JavaVirtualMachine.h"
#include "host/ProcessPaths.h"

namespace {

JNIEnv* g_env = nullptr;

void BM_RawJniCall(benchmark::State& state) {
    JNIEnv* env = g_env;
    std::string path;
    for (auto _ : state) {
        jclass type = env->FindClass("org/corvalenth/lib/QVRNativeBridge");
        jmethodID method = env->GetStaticMethodID(type, "GetAbsolutePath", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallStaticObjectMethod(type, method));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        path = chars;
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(type);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_RawJniCall);

void BM_JavaCall(benchmark::State& state) {
    std::string path;
    for (auto _ : state) {
        path = JH_GetAbsolutePath();
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_JavaCall);

// The Java side loads libmobrel, as the activity does.
std::string StartJavaSide(JavaVirtualMachine& jvm) {
    std::string error = jvm.start({std::string("-Djava.class.path=") + MOBREL_BENCH_CLASS_PATH,
                                   "-Djava.library.path=" + LoadedObjectDirectory("JNI_OnLoad")});
    if (!error.empty()) return error;
    g_env = jvm.env();
    eng::JniLocalRef<jclass> activity(g_env,
                                      g_env->FindClass("org/corvalenth/lib/DesktopActivity"));
    if (!activity.get()) return eng::JniHelper::takePendingException(g_env);
    return "";
}

} // namespace

int main(int argc, char** argv) {
    JavaVirtualMachine jvm;
    std::string error = StartJavaSide(jvm);
    if (!error.empty()) {
        fprintf(stderr, "jni_bench: %s\n", error.c_str());
        return 1;
    }
    int status = mobrel_bench::RunWithRatios(argc, argv, {{"BM_JavaCall", "BM_RawJniCall", 1.2}});
    eng::JniHelper::setJavaVM(nullptr);
    return status;
}
