// Java calls from native threads the JVM does not know: the JNI utility
// attaches such a thread on its first call and detaches it when it ends, so
// calls reach Java and no thread is left behind in the JVM.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Classes/JavaCalls.h"
#include "engine/jni/JniHelper.h"
#include "tests/jni/CallRecorderClient.h"
#include "tests/jni/TestJvm.h"

namespace {

const char kDeviceInfo[] = "QVRNativeBridge.GetDeviceInfo()Ljava/lang/String;";

class ThreadAttachTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        m_recorder = std::make_unique<mobrel_test::CallRecorderClient>(m_env);
        m_recorder->reset();
        m_recorder->willReturn(kDeviceInfo, u"from Java");
    }

    mobrel_test::CallRecorderClient& recorder() { return *m_recorder; }

private:
    JNIEnv* m_env = nullptr;
    std::unique_ptr<mobrel_test::CallRecorderClient> m_recorder;
};

// A second thread's calls reach Java on a thread of its own, attached once
// for all its calls, and their results come back to it.
TEST_F(ThreadAttachTest, CallsFromANativeThreadReachJava) {
    std::string result;
    bool sameEnvironment = false;
    std::thread worker([&] {
        JNIEnv* first = eng::JniHelper::getEnv();
        result = JH_GetDeviceInfo();
        JH_GetDeviceInfo();
        sameEnvironment = first && eng::JniHelper::getEnv() == first;
    });
    worker.join();
    EXPECT_EQ(result, "from Java");
    EXPECT_TRUE(sameEnvironment);
    EXPECT_EQ(recorder().takeCalls(), std::string(kDeviceInfo) + "\n" + kDeviceInfo);
    EXPECT_EQ(recorder().lastThread(), "mobrel-native");
}

// Threads that ended are gone from the JVM, one after another and many at once.
TEST_F(ThreadAttachTest, EndedThreadsAreDetached) {
    int before = recorder().liveThreadCount();
    for (int round = 0; round < 20; ++round) {
        std::thread worker([] { JH_GetDeviceInfo(); });
        worker.join();
    }
    EXPECT_EQ(recorder().liveThreadCount(), before);

    const int kThreads = 8;
    const int kCallsEach = 50;
    std::vector<std::thread> workers;
    std::vector<int> answered(kThreads, 0);
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&answered, t] {
            for (int i = 0; i < kCallsEach; ++i)
                answered[t] += JH_GetDeviceInfo() == "from Java";
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(answered, std::vector<int>(kThreads, kCallsEach));
    EXPECT_EQ(recorder().liveThreadCount(), before);
}

} // namespace
