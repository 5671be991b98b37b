// Clients that would hold the server's memory or a connection forever are
// dropped with one log line each: one that does not read while output
// piles up for it, one stalled in the middle of a frame, one gone quiet.
// The limits are set small by their flags, so that the tests stay quick.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/devserver/DevServerProcess.h"
#include "tests/unit/devserver/GameClient.h"

namespace devserver_test {
namespace {

using namespace mobrel_test;
using Clock = std::chrono::steady_clock;

// How often text stands in text.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A server started with flags, stopped by SIGTERM at the end (it must stop
// cleanly, whatever was dropped).
class ClientDrops : public ::testing::Test {
protected:
    void start(std::vector<std::string> flags) {
        server = std::make_unique<DevServerProcess>(std::move(flags));
        port = server->port();
        ASSERT_NE(port, 0) << server->err();
    }
    void TearDown() override {
        if (!server) return;
        server->signal(SIGTERM);
        EXPECT_EQ(server->waitExit(), 0) << server->err();
    }
    std::unique_ptr<GameClient> connectClient() {
        auto client = std::make_unique<GameClient>(port);
        EXPECT_TRUE(client->connected());
        return client;
    }

    std::unique_ptr<DevServerProcess> server;
    int port = 0;
};

// A logged-in client that stops reading is dropped once the broadcasts
// queued for it pass --max-output; a player that reads the same broadcasts
// stays, and so does the client sending them.
TEST_F(ClientDrops, AClientThatDoesNotReadIsDroppedPastTheOutputBound) {
    start({"--max-output", "2097152"});
    auto reader = connectClient();
    ASSERT_TRUE(reader->login("reader"));
    ASSERT_TRUE(reader->readFrame()); // its own join
    auto deaf = connectClient();
    ASSERT_TRUE(deaf->login("deaf"));
    ASSERT_TRUE(deaf->readFrame());   // its own join; it reads nothing more
    ASSERT_TRUE(reader->readFrame()); // the deaf one's join
    auto talker = connectClient();

    const size_t kBatch = 1000;
    const std::string chat = frame(1, 4, padded("spam", 128));
    std::string batch;
    for (size_t i = 0; i < kBatch; ++i)
        batch += chat;
    const std::string ping = frame(1, 2, be32(7));
    const std::string dropped =
        "mobrel-devserver: client 2: over 2097152 bytes of output queued, not read, dropped\n";
    // Far more than the bound and every socket buffer together.
    const size_t kMostBroadcasts = 200u << 20 >> 7;
    size_t broadcasts = 0;
    while (server->err().find(dropped) == std::string::npos && broadcasts < kMostBroadcasts) {
        // The echo behind the batch comes back once the whole batch is handled.
        ASSERT_TRUE(talker->send(batch + ping));
        ASSERT_EQ(talker->readFrame(), ping);
        broadcasts += kBatch;
        ASSERT_TRUE(reader->read(kBatch * (5 + 4 + 128))) << "after " << broadcasts;
    }
    EXPECT_EQ(occurrences(server->err(), "client 2: "), 1u) << server->err();
    EXPECT_TRUE(deaf->readToEnd()) << "the stream of the deaf client ends";
    EXPECT_EQ(occurrences(server->err(), "dropped"), 1u) << server->err();
    ASSERT_TRUE(talker->send(chat));
    std::optional<std::string> still = reader->readFrame();
    ASSERT_TRUE(still);
    EXPECT_EQ(still->substr(2, 2), "\x01\x05");
}

// A frame that is not complete in time drops its client, whether it holds
// one byte, claims a length it never sends, or trails complete frames that
// were answered; clients with nothing unfinished are left alone.
TEST_F(ClientDrops, AFrameNotCompleteInTimeDropsItsClient) {
    struct Case {
        std::string bytes;
        std::string answered;
        size_t unfinished;
    };
    const std::string ping = frame(1, 2, be32(3));
    const std::vector<Case> cases = {
        {std::string(1, '\0'), "", 1},
        {be16(65535) + "abc", "", 5},
        {ping + ping + be16(10) + "\x01", ping + ping, 3},
    };
    start({"--frame-timeout", "0.2"});
    auto bystander = connectClient();
    int number = 1;
    for (const Case& test : cases) {
        ++number;
        auto stalled = connectClient();
        auto sent = Clock::now();
        ASSERT_TRUE(stalled->send(test.bytes));
        EXPECT_EQ(stalled->read(test.answered.size()), test.answered);
        EXPECT_TRUE(stalled->closedByServer()) << test.unfinished;
        EXPECT_GE(Clock::now() - sent, std::chrono::milliseconds(200));
        EXPECT_NE(server->err().find("mobrel-devserver: client " + std::to_string(number) +
                                     ": frame not complete after 0.2 s (" +
                                     std::to_string(test.unfinished) +
                                     " bytes of it received), dropped\n"),
                  std::string::npos)
            << server->err();
    }
    ASSERT_TRUE(bystander->send(ping));
    EXPECT_EQ(bystander->readFrame(), ping);
    EXPECT_EQ(occurrences(server->err(), "dropped"), cases.size()) << server->err();
}

// Bytes that keep trickling in do not extend the time a frame has: the
// clock runs from its first byte.
TEST_F(ClientDrops, ATricklingFrameIsDroppedAllTheSame) {
    start({"--frame-timeout", "0.2"});
    auto trickler = connectClient();
    // 45 bytes 50 ms apart: the whole frame would take over two seconds.
    for (char byte : frame(1, 2, std::string(40, 'x'))) {
        if (!trickler->send(std::string(1, byte))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(trickler->closedByServer());
    EXPECT_NE(server->err().find("client 1: frame not complete after 0.2 s"), std::string::npos)
        << server->err();
}

// A client with nothing received from it and nothing sent to it for
// --idle-timeout is dropped; traffic either way keeps a client: the talker
// by sending, the listener by getting its broadcasts.
TEST_F(ClientDrops, AQuietClientIsDroppedAfterTheIdleTimeout) {
    // Pauses far shorter than the limit, so a loaded machine cannot make a
    // pause look like idleness.
    start({"--idle-timeout", "2"});
    auto listener = connectClient();
    ASSERT_TRUE(listener->login("ears"));
    ASSERT_TRUE(listener->readFrame()); // its join
    auto talker = connectClient();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(talker->send(frame(1, 4, padded("tick", 128))));
        std::optional<std::string> chat = listener->readFrame();
        ASSERT_TRUE(chat) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    auto quietSince = Clock::now();
    EXPECT_TRUE(listener->closedByServer());
    EXPECT_TRUE(talker->closedByServer());
    EXPECT_GE(Clock::now() - quietSince, std::chrono::milliseconds(1800));
    std::string log = server->err();
    EXPECT_NE(log.find("mobrel-devserver: client 1: idle for 2 s, dropped\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("mobrel-devserver: client 2: idle for 2 s, dropped\n"), std::string::npos)
        << log;
    EXPECT_EQ(occurrences(log, "dropped"), 2u) << log;
}

} // namespace
} // namespace devserver_test
