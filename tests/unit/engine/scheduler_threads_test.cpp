#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kProducers = 4;
constexpr int kFunctionsPerProducer = 5000;

// Producers queue numbered functions while the main thread keeps updating
// (with a timer running, as in a real frame); every function must arrive, on
// the updating thread, in the order its producer queued it.
TEST(SchedulerThreadsTest, FunctionsFromManyThreadsArriveInOrderOnTheUpdatingThread) {
    eng::Scheduler scheduler;
    int target = 0;
    int timerRuns = 0;
    scheduler.schedule([&](float) { ++timerRuns; }, &target, 0.0f, eng::Scheduler::kRepeatForever,
                       0.0f, false, "frame");

    const std::thread::id updatingThread = std::this_thread::get_id();
    std::array<std::vector<int>, kProducers> received;
    int offThread = 0;
    std::atomic<int> finishedProducers{0};

    std::vector<std::thread> producers;
    for (int producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([&, producer] {
            for (int i = 0; i < kFunctionsPerProducer; ++i) {
                scheduler.performFunctionInMainThread([&, producer, i] {
                    if (std::this_thread::get_id() != updatingThread) ++offThread;
                    received[producer].push_back(i);
                });
            }
            finishedProducers.fetch_add(1, std::memory_order_release);
        });
    }
    int updates = 0;
    while (finishedProducers.load(std::memory_order_acquire) < kProducers) {
        scheduler.update(0.25f);
        ++updates;
    }
    // Everything was queued before the last producer finished.
    scheduler.update(0.25f);
    ++updates;
    for (std::thread& producer : producers)
        producer.join();

    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(timerRuns, updates);
    std::vector<int> expected(kFunctionsPerProducer);
    for (int i = 0; i < kFunctionsPerProducer; ++i)
        expected[i] = i;
    for (int producer = 0; producer < kProducers; ++producer) {
        EXPECT_EQ(received[producer], expected) << "producer " << producer;
    }
}

} // namespace
