/*
 * Checks first-in first-out order on one thread, then with four producers pushing against one
 * consumer, where each value encodes its producer and position so that a loss, duplicate or
 * reordering shows up.
 */
#include "BaseLib/ThreadSafeSwapQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using VQBaseLib::ThreadSafeSwapQueue;

namespace {

// A failed ASSERT_TRUE returns from this helper only; the calling test goes on.
void expectPops(ThreadSafeSwapQueue<int>& queue, std::initializer_list<int> expected) {
    for (int value : expected) {
        int out = 0;
        ASSERT_TRUE(queue.Pop(out));
        EXPECT_EQ(value, out);
    }
}

} // namespace

// Pushes come out in order; a push made while the read side drains follows the whole batch.
TEST(SwapQueue, KeepsOrderAcrossSwaps) {
    ThreadSafeSwapQueue<int> queue;
    EXPECT_TRUE(queue.IsEmpty());
    for (int value : {1, 2, 3})
        queue.Push(value);
    EXPECT_FALSE(queue.IsEmpty());

    // 2 and 3 are still unread when 4 and 5 arrive, so the new values must wait behind them.
    expectPops(queue, {1});
    queue.Push(4);
    queue.Push(5);
    expectPops(queue, {2, 3, 4, 5});

    // The 99 shows that a failed Pop leaves its argument untouched.
    int out = 99;
    EXPECT_FALSE(queue.Pop(out));
    EXPECT_EQ(99, out);
    EXPECT_TRUE(queue.IsEmpty());
}

// Several producers pushing while the one consumer pops lose nothing and keep their order.
TEST(SwapQueue, ConcurrentProducersLoseNothing) {
    constexpr int kProducers = 4;
    constexpr int kPerProducer = 5000;
    ThreadSafeSwapQueue<int> queue;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < kPerProducer; ++i)
                queue.Push(p * kPerProducer + i);
        });
    }

    std::vector<int> nextOf(kProducers, 0);
    int received = 0;
    // 10007, for example, is item 7 of producer 2: 10007 / 5000 = 2, 10007 % 5000 = 7.
    auto take = [&](int value) {
        int producer = value / kPerProducer;
        EXPECT_EQ(nextOf[producer], value % kPerProducer) << "producer " << producer;
        ++nextOf[producer];
        ++received;
    };
    int value = 0;
    // An empty queue is no end here, as producers may still be pushing, so a failed Pop is simply
    // retried.
    while (received < kProducers * kPerProducer / 2) {
        if (queue.Pop(value)) take(value);
    }
    for (std::thread& producer : producers)
        producer.join();
    // After the joins nothing more is pushed, so the first failed Pop means the queue is drained.
    while (queue.Pop(value))
        take(value);
    EXPECT_EQ(kProducers * kPerProducer, received);
    EXPECT_TRUE(queue.IsEmpty());
}
