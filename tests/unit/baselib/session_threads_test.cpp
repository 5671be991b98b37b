/*
 * Drives one session over a loopback connection from several threads: producers only push packets,
 * while the test thread alone steps the session and drains the peer, then cuts the received bytes
 * back into records to check them.
 */
#include "BaseLib/VQClock.h"
#include "BaseLib/VQXSessionTcp.h"

#include "SessionDriver.h"
#include "tests/support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

using namespace VQBaseLib;
using baselib_test::drain;
using baselib_test::packet;
using baselib_test::stepUntil;

// Producers queue packets from their own threads while the owner's thread runs the session:
// every packet arrives whole, and each producer's packets arrive in the order it queued them.
TEST(SessionThreads, ProducersQueueWhileTheOwnerRuns) {
    constexpr int kProducers = 4;
    constexpr int kPackets = 300;
    // The clock stays frozen until the end of the test, so a slow run cannot reach the connect's
    // time limit.
    VQ_API_TEST_SET_TIME(1000000);
    mobrel_test::LoopbackListener listener;
    baselib_test::SessionRecorder recorder;
    VQXSessionTcp session(_Session_Property("127.0.0.1", listener.port(), 0, 0));
    recorder.listenTo(session);
    session.Start();
    ASSERT_TRUE(stepUntil([&] { session.Run(); },
                          [&] { return session.GetState() == SESSION_STATE_ACTIVE; }));
    int peer = listener.acceptOne();

    std::vector<std::thread> producers;
    for (int producer = 0; producer < kProducers; ++producer) {
        producers.emplace_back([&session, producer] {
            for (int n = 0; n < kPackets; ++n) {
                char text[16];
                snprintf(text, sizeof text, "%d:%04d;", producer, n);
                session.PushSendPacket(packet(text));
            }
        });
    }
    // A record such as "2:0005;" is 7 bytes, so 4 producers * 300 packets * 7 gives 8400.
    const size_t expected = static_cast<size_t>(kProducers) * kPackets * 7;
    std::string got;
    bool arrived = stepUntil(
        [&] {
            session.Run();
            got += drain(peer);
        },
        [&] { return got.size() >= expected; });
    // Joining comes before the assertion on arrived, which returns on failure: destroying a
    // joinable std::thread terminates the process.
    for (std::thread& thread : producers)
        thread.join();
    ASSERT_TRUE(arrived);
    EXPECT_EQ(kProducers * kPackets, recorder.count(SESSION_EVENT_SEND_COMPLETE));
    // Holds the number due next from each producer; records of different producers may interleave
    // freely.
    int next[kProducers] = {};
    for (size_t at = 0; at + 7 <= got.size(); at += 7) {
        int producer = got[at] - '0';
        ASSERT_TRUE(producer >= 0 && producer < kProducers);
        EXPECT_EQ(next[producer]++, std::stoi(got.substr(at + 2, 4)));
    }
    close(peer);
    VQ_API_TEST_CLEAR_TIME();
}
