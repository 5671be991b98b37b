/*
 * Logs from three threads while a fourth keeps setting the level, then checks on the main thread
 * what the listener recorded. Each worker passes its number as the line number, so the sender text
 * and the recorded thread id must agree. All threads are joined before the sink is read.
 */
#include "BaseLib/Log.h"

#include "LogSink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace VQBaseLib;

// Lines logged on worker threads reach the listener on those threads, none lost, while another
// thread keeps setting the level.
TEST(LogThreads, WorkerLinesReachTheListenerOnTheirThread) {
    constexpr int kWorkers = 3;
    constexpr int kLinesEach = 500;
    baselib_test::LogSink& sink = baselib_test::LogSink::install();
    Log::SetLogLevel(4);

    std::atomic<bool> done{false};
    std::thread levelSetter([&done] {
        while (!done)
            Log::SetLogLevel(4);
    });
    std::vector<std::thread> workers;
    std::map<std::thread::id, int> workerOf;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([w] {
            for (int i = 0; i < kLinesEach; ++i) {
                Log::trace("w.cpp", "Worker", w, 4, "line %d", i);
                // Level 5 is above 4, so this must not arrive; its plain sender would fail the
                // check below.
                Log::trace("Worker", 5, "filtered");
            }
        });
        // Taken before the join, because a joined thread no longer has its id.
        workerOf[workers.back().get_id()] = w;
    }
    for (std::thread& worker : workers)
        worker.join();
    done = true;
    levelSetter.join();

    std::vector<int> nextLine(kWorkers, 0);
    for (const baselib_test::LoggedLine& line : sink.take()) {
        ASSERT_EQ(1u, workerOf.count(line.thread)) << line.message;
        int w = workerOf[line.thread];
        EXPECT_EQ("Worker[LINE:" + std::to_string(w) + "]", line.sender);
        // Workers may interleave, but each one's own lines must count up from 0 without a gap.
        EXPECT_EQ("line " + std::to_string(nextLine[w]++), line.message);
    }
    for (int w = 0; w < kWorkers; ++w)
        EXPECT_EQ(kLinesEach, nextLine[w]) << "worker " << w;
}
