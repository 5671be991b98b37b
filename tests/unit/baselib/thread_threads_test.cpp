#include "BaseLib/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using VQBaseLib::Thread;

namespace {

// Fulfils a promise when the thread that first touched it ends, i.e. after threadfun returned.
class ExitNotice {
public:
    ~ExitNotice() {
        if (m_promise) m_promise->set_value();
    }
    void arm(std::promise<void>* promise) { m_promise = promise; }

private:
    std::promise<void>* m_promise = nullptr;
};

thread_local ExitNotice workerExitNotice;

class ProbeThread : public Thread {
public:
    ProbeThread(int prepareResult, int kernelResult)
        : m_prepareResult(prepareResult), m_kernelResult(kernelResult) {}

    std::future<void> workerExit() { return m_exited.get_future(); }
    void waitForKernelCalls(int count) const {
        while (kernelCalls < count)
            std::this_thread::yield();
    }

    int prepareCalls = 0;
    std::atomic<int> kernelCalls{0};
    int finishCalls = 0;

protected:
    int Prepare() override {
        ++prepareCalls;
        return m_prepareResult;
    }
    int Kernel() override {
        if (kernelCalls++ == 0) workerExitNotice.arm(&m_exited);
        std::this_thread::yield();
        return m_kernelResult;
    }
    int Finish() override {
        ++finishCalls;
        return 0;
    }

private:
    int m_prepareResult;
    int m_kernelResult;
    std::promise<void> m_exited;
};

} // namespace

// A failing Prepare starts nothing; Stop then has nothing to join and still runs Finish.
TEST(Thread, FailedPrepareStartsNoWorker) {
    ProbeThread thread(-1, 0);
    EXPECT_EQ(-1, thread.Start());
    EXPECT_FALSE(thread.IsCurrectThreadRunning());
    EXPECT_EQ(0, thread.Stop());
    EXPECT_EQ(0, thread.kernelCalls);
    EXPECT_EQ(1, thread.finishCalls);
}

// A kernel that keeps returning 0 runs until Stop, which joins before running Finish.
TEST(Thread, KernelLoopsUntilStop) {
    ProbeThread thread(0, 0);
    EXPECT_FALSE(thread.IsCurrectThreadRunning());
    ASSERT_EQ(0, thread.Start());
    thread.waitForKernelCalls(3);
    EXPECT_TRUE(thread.IsCurrectThreadRunning());
    EXPECT_EQ(0, thread.Stop());
    EXPECT_FALSE(thread.IsCurrectThreadRunning());
    EXPECT_EQ(1, thread.prepareCalls);
    EXPECT_EQ(1, thread.finishCalls);
}

// A kernel failing on its first call ends the worker by itself; a later Stop still joins and
// runs Finish.
TEST(Thread, FailingKernelEndsWorkerAfterOneCall) {
    ProbeThread thread(0, -1);
    std::future<void> exited = thread.workerExit();
    ASSERT_EQ(0, thread.Start());
    EXPECT_EQ(std::future_status::ready, exited.wait_for(std::chrono::seconds(30)));
    EXPECT_EQ(1, thread.kernelCalls);
    EXPECT_EQ(0, thread.Stop());
    EXPECT_EQ(1, thread.finishCalls);
}

// A started worker is not replaced by a second Start; once stopped the thread starts again.
TEST(Thread, RestartsOnlyAfterStop) {
    ProbeThread thread(0, 0);
    ASSERT_EQ(0, thread.Start());
    EXPECT_EQ(-1, thread.Start());
    EXPECT_EQ(1, thread.prepareCalls);
    thread.Stop();
    ASSERT_EQ(0, thread.Start());
    thread.waitForKernelCalls(1);
    thread.Stop();
    EXPECT_EQ(2, thread.prepareCalls);
    EXPECT_EQ(2, thread.finishCalls);
}

namespace {

// Its kernel calls Stop() once released, i.e. once Start has recorded the worker's handle.
class SelfStoppingThread : public Thread {
public:
    std::atomic<bool> released{false};

protected:
    int Prepare() override { return 0; }
    int Kernel() override {
        while (!released)
            std::this_thread::yield();
        return Stop();
    }
    int Finish() override { return 0; }
};

} // namespace

// A worker that stops itself would join itself: that is fatal, with the join's message.
TEST(ThreadDeathTest, StopFromTheWorkerAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SelfStoppingThread thread;
            thread.Start();
            thread.released = true;
            std::promise<void>().get_future().wait();
        },
        "pthreadjoin\\(\\) failed: ");
}
