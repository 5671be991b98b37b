/*
 * Releases a group of threads together onto a singleton's first use, then checks the construction
 * count and the address each thread saw.
 */
#include "BaseLib/VQXSingleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using VQBaseLib::VQXSingleton;

namespace {

std::atomic<int> constructions{0};

struct Counted {
    Counted() { ++constructions; }
};

} // namespace

// Threads racing to the first Instance() all get the same object, built once.
TEST(VQXSingleton, OneObjectAcrossThreads) {
    constexpr int kThreads = 8;
    // Holds early threads back until all are created, so that their first calls overlap.
    std::atomic<bool> go{false};
    // Sized up front: each thread writes only its own slot, read after the joins.
    std::vector<Counted*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            seen[t] = &VQXSingleton<Counted>::Instance();
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(1, constructions);
    for (Counted* instance : seen)
        EXPECT_EQ(&VQXSingleton<Counted>::Instance(), instance);
}
