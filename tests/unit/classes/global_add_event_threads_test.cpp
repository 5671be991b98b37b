/*
 * Stresses Global's event queue with several threads that call AddEvent while the test's own
 * thread runs MainLoop. Each code carries its producer and sequence number, so the recorded script
 * calls alone show whether an event was lost, repeated or reordered.
 */
#include "Classes/Global.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/classes/ClassesTesting.h"

namespace {

constexpr int kProducers = 4;
constexpr int kEventsPerProducer = 500;
// Clear of the codes with their own handling (100, 101, 10000 to 12000).
constexpr int kFirstCode = 20000;

// Gives each producer its own block of 1000 codes, so a sequence must stay below 1000. Producer 2
// with sequence 37 gives 22037.
int CodeOf(int producer, int sequence) { return kFirstCode + producer * 1000 + sequence; }

using GlobalAddEventThreadsTest = mobrel_test::ScriptedGlobalTest;

// Producers queue while the main thread ticks: every event reaches the
// scripts exactly once, each producer's events in the order it queued them.
TEST_F(GlobalAddEventThreadsTest, EventsFromManyThreadsArriveOnceInProducerOrder) {
    // Starts at the full count before a thread exists, so the tick loop cannot end early.
    std::atomic<int> running{kProducers};
    std::atomic<int> failedAdds{0};
    std::vector<std::thread> producers;
    for (int producer = 0; producer < kProducers; ++producer) {
        // The loop variable is copied because it changes while the thread runs; the counters are
        // shared by reference and are atomic.
        producers.emplace_back([&, producer, target = global] {
            for (int sequence = 0; sequence < kEventsPerProducer; ++sequence)
                if (target->AddEvent(CodeOf(producer, sequence), producer) != 0) ++failedAdds;
            --running;
        });
    }
    std::vector<std::string> calls;
    auto tick = [&] {
        global->MainLoop(0.016f);
        for (std::string& call : Calls())
            calls.push_back(std::move(call));
    };
    while (running.load() > 0)
        tick();
    for (std::thread& producer : producers)
        producer.join();
    // Events added after the last tick in the loop are still queued, and this tick delivers them.
    tick();

    EXPECT_EQ(failedAdds.load(), 0);
    ASSERT_EQ(calls.size(), static_cast<size_t>(kProducers * kEventsPerProducer));
    std::map<int, int> nextSequence;
    for (const std::string& call : calls) {
        // From "DequeueEvent(22037)" stoi reads 22037 and stops at the bracket; the next lines
        // split it into producer 2 and sequence 37.
        int code = std::stoi(call.substr(call.find('(') + 1));
        int producer = (code - kFirstCode) / 1000;
        int sequence = (code - kFirstCode) % 1000;
        ASSERT_GE(producer, 0) << call;
        ASSERT_LT(producer, kProducers) << call;
        // A missing entry starts at 0, so a gap, a repeat or a swap within one producer fails
        // here.
        ASSERT_EQ(sequence, nextSequence[producer]) << call;
        ++nextSequence[producer];
    }
    for (int producer = 0; producer < kProducers; ++producer)
        EXPECT_EQ(nextSequence[producer], kEventsPerProducer) << producer;
}

} // namespace
