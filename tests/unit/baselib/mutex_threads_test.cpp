#include "BaseLib/Mutex.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

using VQBaseLib::Mutex;

namespace {

int tryLockFromAnotherThread(Mutex& mutex) {
    int result = -1;
    std::thread([&] {
        result = mutex.TryLock();
        if (result == 0) mutex.Unlock();
    }).join();
    return result;
}

} // namespace

// TryLock reports a mutex held by another thread as busy (1), and takes a free one (0), which
// is then held against everyone else.
TEST(Mutex, TryLockSeesWhoHoldsIt) {
    Mutex mutex;
    std::promise<void> locked;
    std::promise<void> release;
    std::thread holder([&] {
        mutex.Lock();
        locked.set_value();
        release.get_future().wait();
        mutex.Unlock();
    });
    locked.get_future().wait();
    EXPECT_EQ(1, mutex.TryLock());
    release.set_value();
    holder.join();

    ASSERT_EQ(0, mutex.TryLock());
    EXPECT_EQ(1, tryLockFromAnotherThread(mutex));
    EXPECT_EQ(0, mutex.Unlock());
    EXPECT_EQ(0, tryLockFromAnotherThread(mutex));
}

// Increments made under the lock from several threads are never lost.
TEST(Mutex, LockExcludesOtherThreads) {
    constexpr int kThreads = 4;
    constexpr int kIncrements = 20000;
    Mutex mutex;
    long counter = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kIncrements; ++i) {
                EXPECT_EQ(0, mutex.Lock());
                ++counter;
                mutex.Unlock();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(kThreads * kIncrements, counter);
}
