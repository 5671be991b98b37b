#include "BaseLib/ThreadSafeBlockQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <list>
#include <thread>
#include <vector>

using VQBaseLib::ThreadSafeBlockQueue;

namespace {

// Generous enough that a wait only ends by time-out when something was lost.
constexpr long kPatientSeconds = 5;

template <typename Container> class BlockQueueFifo : public ::testing::Test {};

using Containers = ::testing::Types<std::deque<int>, std::list<int>>;
TYPED_TEST_SUITE(BlockQueueFifo, Containers);

} // namespace

// Elements come out in the order they went in, whatever the container.
TYPED_TEST(BlockQueueFifo, KeepsInsertionOrder) {
    ThreadSafeBlockQueue<int, TypeParam> queue;
    for (int value : {1, 2, 3})
        EXPECT_EQ(0, queue.Enqueue(value));
    for (int expected : {1, 2, 3}) {
        int out = 0;
        ASSERT_EQ(0, queue.Dequeue(out, 0));
        EXPECT_EQ(expected, out);
    }
}

// An empty queue times out (1) and leaves out alone; with 0 it is a poll that never waits.
TEST(BlockQueue, EmptyQueueTimesOutWithOutUntouched) {
    ThreadSafeBlockQueue<int> queue;
    for (long timeout : {0L, 1L}) {
        int out = 77;
        EXPECT_EQ(1, queue.Dequeue(out, timeout)) << "time-out " << timeout;
        EXPECT_EQ(77, out) << "time-out " << timeout;
    }
}

// A consumer waiting on an empty queue is woken by a producer and takes its element.
TEST(BlockQueue, WaitingConsumerIsWokenByProducer) {
    ThreadSafeBlockQueue<int> queue;
    std::atomic<bool> consumerStarted{false};
    int result = -1;
    int out = 0;
    std::thread consumer([&] {
        consumerStarted = true;
        result = queue.Dequeue(out, 30);
    });
    while (!consumerStarted)
        std::this_thread::yield();
    queue.Enqueue(42);
    consumer.join();
    EXPECT_EQ(0, result);
    EXPECT_EQ(42, out);
}

// Two producers racing a consumer lose nothing, and each producer's elements keep their order.
TEST(BlockQueue, ConcurrentProducersLoseNothing) {
    constexpr int kProducers = 2;
    constexpr int kPerProducer = 5000;
    ThreadSafeBlockQueue<int> queue;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&queue, p] {
            for (int i = 0; i < kPerProducer; ++i)
                queue.Enqueue(p * kPerProducer + i);
        });
    }

    std::vector<int> nextOf(kProducers, 0);
    int received = 0;
    int value = 0;
    while (received < kProducers * kPerProducer && queue.Dequeue(value, kPatientSeconds) == 0) {
        int producer = value / kPerProducer;
        ASSERT_EQ(nextOf[producer], value % kPerProducer) << "producer " << producer;
        ++nextOf[producer];
        ++received;
    }
    for (std::thread& producer : producers)
        producer.join();
    EXPECT_EQ(kProducers * kPerProducer, received);
    EXPECT_EQ(1, queue.Dequeue(value, 0));
}
