// The demo protocol as clients see it, against the real program on loopback.

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <vector>

#include "tests/unit/devserver/DevServerProcess.h"
#include "tests/unit/devserver/GameClient.h"

namespace devserver_test {
namespace {

using namespace mobrel_test;

using Clock = std::chrono::steady_clock;

class GameMessages : public ::testing::Test {
protected:
    void SetUp() override {
        port = server.port();
        ASSERT_NE(port, 0) << server.err();
    }
    // Whatever the test did, the server still stops cleanly (and a
    // sanitizer build finds nothing to report on the way out).
    void TearDown() override {
        server.signal(SIGTERM);
        EXPECT_EQ(server.waitExit(), 0) << server.err();
    }

    std::unique_ptr<GameClient> connectClient() {
        auto client = std::make_unique<GameClient>(port);
        EXPECT_TRUE(client->connected());
        return client;
    }

    // The next frame must be a 1/5 chat from from with text.
    static void expectChat(GameClient& client, uint32_t from, const std::string& text) {
        std::optional<std::string> chat = client.readFrame();
        ASSERT_TRUE(chat);
        ASSERT_EQ(chat->size(), 5u + 4 + 128);
        EXPECT_EQ(chat->substr(2, 3), std::string("\x01\x05\x00", 3));
        EXPECT_EQ(readBe(*chat, 5, 4), from);
        EXPECT_EQ(textAt(*chat, 9, 128), text);
    }

    DevServerProcess server;
    int port = 0;
};

// Login answers ok, a fresh player id and the greeting; the join broadcast
// reaches the newcomer and everyone logged in before.
TEST_F(GameMessages, LoginGreetsAndAnnouncesToEveryPlayer) {
    auto alice = connectClient();
    std::optional<std::string> reply = alice->login("alice");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->size(), 5u + 1 + 4 + 64);
    EXPECT_EQ(reply->substr(2, 3), std::string("\x01\x01\x00", 3));
    EXPECT_EQ((*reply)[5], 0);
    EXPECT_EQ(readBe(*reply, 6, 4), 1u);
    EXPECT_EQ(textAt(*reply, 10, 64), "hello, alice");
    expectChat(*alice, 0, "alice joined, 1 online");

    auto bob = connectClient();
    reply = bob->login("bob");
    ASSERT_TRUE(reply);
    EXPECT_EQ(readBe(*reply, 6, 4), 2u);
    expectChat(*bob, 0, "bob joined, 2 online");
    expectChat(*alice, 0, "bob joined, 2 online");
}

// A broadcast goes to every logged-in client, the sender included, with the
// sender's id, 0 for a client that never logged in.
TEST_F(GameMessages, BroadcastReachesLoggedInClientsWithSenderId) {
    auto alice = connectClient();
    ASSERT_TRUE(alice->login("alice"));
    expectChat(*alice, 0, "alice joined, 1 online");
    auto stranger = connectClient();

    ASSERT_TRUE(alice->send(frame(1, 4, padded("hi all", 128))));
    expectChat(*alice, 1, "hi all");
    ASSERT_TRUE(stranger->send(frame(1, 4, padded("anyone?", 128))));
    expectChat(*alice, 0, "anyone?");

    // The stranger is not a player: its next frame is its own echo.
    std::string ping = frame(1, 2, be32(9));
    ASSERT_TRUE(stranger->send(ping));
    EXPECT_EQ(stranger->readFrame(), ping);
}

// Echo returns the message byte for byte, whatever its length.
TEST_F(GameMessages, EchoReturnsAnyLengthVerbatim) {
    auto client = connectClient();
    std::vector<std::string> messages = {
        frame(1, 2, ""),
        frame(1, 2, be32(7)),
        frame(1, 2, be32(8) + padded("text", 256)),
        frame(1, 2, std::string(65532, '\xee')),
    };
    std::string all;
    for (const std::string& message : messages)
        all += message;
    ASSERT_TRUE(client->send(all));
    for (const std::string& message : messages) {
        std::optional<std::string> back = client->readFrame();
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, message) << "size " << message.size();
    }
}

// The push is one message: length, 0x78 0x9c, then a zlib stream of the
// flag byte and the fields of 0/2 (size, the text cut to size).
TEST_F(GameMessages, CompressedPushInflatesToTheText) {
    auto client = connectClient();
    const std::string pattern = "the quick brown fox jumps over the lazy dog ";
    for (uint16_t size : {0, 1, 44, 45, 60000}) {
        ASSERT_TRUE(client->send(frame(1, 3, be16(size))));
        std::optional<std::string> push = client->readFrame();
        ASSERT_TRUE(push);
        ASSERT_GE(push->size(), 6u);
        EXPECT_LE(push->size(), 65537u);
        EXPECT_EQ(push->substr(2, 2), "\x78\x9c");
        std::string content(size + 3, '\0');
        uLongf contentSize = content.size();
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(content.data()), &contentSize,
                             reinterpret_cast<const Bytef*>(push->data() + 4), push->size() - 4),
                  Z_OK);
        ASSERT_EQ(contentSize, content.size());
        EXPECT_EQ(content[0], 0);
        EXPECT_EQ(readBe(content, 1, 2), size);
        std::string expected;
        while (expected.size() < size)
            expected += pattern;
        expected.resize(size);
        EXPECT_EQ(content.substr(3), expected) << "size " << size;
    }
}

// Every blob has exactly the asked wire size and the counting body bytes;
// the last case is a burst far larger than the socket buffers.
TEST_F(GameMessages, BlobsHaveTheAskedSizeAndBody) {
    struct Case {
        uint32_t size;
        uint16_t count;
        uint8_t fill;
    };
    auto client = connectClient();
    for (Case blob : {Case{5, 3, 0}, Case{6, 2, 255}, Case{300, 2, 7}, Case{65537, 2, 200},
                      Case{65537, 12, 1}}) {
        ASSERT_TRUE(client->send(
            frame(9, 1, be32(blob.size) + be16(blob.count) + static_cast<char>(blob.fill))));
        for (uint16_t i = 0; i < blob.count; ++i) {
            std::optional<std::string> message = client->readFrame();
            ASSERT_TRUE(message) << "size " << blob.size << " #" << i;
            ASSERT_EQ(message->size(), blob.size);
            EXPECT_EQ(message->substr(2, 3), std::string("\x09\x01\x00", 3));
            bool bodyRight = true;
            for (size_t k = 0; k + 5 < message->size(); ++k)
                bodyRight &= static_cast<unsigned char>((*message)[5 + k]) ==
                             static_cast<unsigned char>(blob.fill + k);
            EXPECT_TRUE(bodyRight) << "size " << blob.size << " #" << i;
        }
    }
}

// The payload arrives verbatim and in order, cut by piece size or at the
// given offsets, the gaps spacing it out; a message sent right behind the
// request is answered only after the last piece.
TEST_F(GameMessages, RawPiecesArriveInOrderAndApart) {
    struct Case {
        uint16_t piece;
        std::vector<uint32_t> cuts;
        size_t pieces;
    };
    const uint16_t gapMs = 100;
    const std::string payload = frame(1, 2, be32(1)) + frame(9, 9, "xyz") + "tail";
    auto client = connectClient();
    for (const Case& test : {Case{3, {}, 7}, Case{0, {2, 9, 10}, 4}, Case{0, {}, 1}}) {
        std::string cuts;
        for (uint32_t at : test.cuts)
            cuts += be32(at);
        std::string request = frame(9, 2,
                                    be16(gapMs) + be16(test.piece) +
                                        static_cast<char>(test.cuts.size()) + cuts + payload);
        std::string echo = frame(1, 2, be32(42));
        auto start = Clock::now();
        ASSERT_TRUE(client->send(request + echo));
        std::optional<std::string> bytes = client->read(payload.size());
        auto elapsed = Clock::now() - start;
        ASSERT_TRUE(bytes);
        EXPECT_EQ(*bytes, payload);
        EXPECT_GE(elapsed, std::chrono::milliseconds(gapMs * (test.pieces - 1)));
        EXPECT_EQ(client->readFrame(), echo);
    }
}

// While one client waits out a long gap, the others are served at once.
TEST_F(GameMessages, GapsDoNotHoldUpOtherClients) {
    auto slow = connectClient();
    auto quick = connectClient();
    const uint16_t gapMs = 3000;
    ASSERT_TRUE(slow->send(frame(9, 2, be16(gapMs) + be16(1) + '\0' + "ab")));
    ASSERT_EQ(slow->read(1), "a");
    auto start = Clock::now();
    std::string ping = frame(1, 2, be32(5));
    ASSERT_TRUE(quick->send(ping));
    EXPECT_EQ(quick->readFrame(), ping);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(gapMs));
    EXPECT_EQ(slow->read(1), "b");
}

// Close answers "goodbye", then the server ends the stream.
TEST_F(GameMessages, CloseSaysGoodbyeThenEndsTheStream) {
    auto client = connectClient();
    ASSERT_TRUE(client->login("carol"));
    ASSERT_TRUE(client->readFrame()); // the join broadcast
    ASSERT_TRUE(client->send(frame(1, 6, "")));
    std::optional<std::string> goodbye = client->readFrame();
    ASSERT_TRUE(goodbye);
    ASSERT_EQ(goodbye->size(), 5u + 32);
    EXPECT_EQ(goodbye->substr(2, 3), std::string("\x01\x06\x00", 3));
    EXPECT_EQ(textAt(*goodbye, 5, 32), "goodbye");
    EXPECT_TRUE(client->closedByServer());
}

// Bad input drops that client only, with one log line saying why.
TEST_F(GameMessages, MalformedClientIsDroppedOthersKeepWorking) {
    struct Case {
        std::string bytes;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {be16(2) + "\x01\x02", "malformed frame (length 2)"},
        {be16(0), "malformed frame (length 0)"},
        {frame(7, 3, ""), "unknown message 7/3"},
        {frame(1, 5, be32(0) + padded("", 128)), "unknown message 1/5"},
        {frame(1, 1, padded("short", 20)), "message 1/1 login: too short (25 bytes)"},
        {frame(1, 4, "hi"), "message 1/4 broadcast: too short"},
        {frame(1, 3, be16(60001)), "message 1/3 push: size 60001 not in 0..60000"},
        {frame(9, 1, be32(4) + be16(1) + '\0'), "size 4 not in 5..65537"},
        {frame(9, 1, be32(65538) + be16(1) + '\0'), "size 65538 not in 5..65537"},
        {frame(9, 1, be32(5) + be16(0) + '\0'), "count 0 not in 1..1000"},
        {frame(9, 1, be32(5) + be16(1001) + '\0'), "count 1001 not in 1..1000"},
        {frame(9, 2, be16(0) + be16(0) + '\x09' + std::string(36, '\0') + "x"),
         "cuts 9 not in 0..8"},
        {frame(9, 2, be16(0) + be16(0) + '\x02' + be32(3) + be32(2) + "abcd"),
         "cut 2 not ascending inside the 4-byte payload"},
        {frame(9, 2, be16(0) + be16(0) + '\x01' + be32(4) + "abcd"),
         "cut 4 not ascending inside the 4-byte payload"},
        {frame(9, 2, be16(0) + be16(0) + '\x02' + be32(1)), "message 9/2 pieces: too short"},
    };
    auto bystander = connectClient();
    for (const Case& test : cases) {
        auto bad = connectClient();
        ASSERT_TRUE(bad->send(test.bytes));
        EXPECT_TRUE(bad->closedByServer()) << test.logged;
        std::string ping = frame(1, 2, be32(3));
        ASSERT_TRUE(bystander->send(ping));
        EXPECT_EQ(bystander->readFrame(), ping) << test.logged;
        EXPECT_NE(server.err().find(test.logged), std::string::npos) << server.err();
    }
    std::string log = server.err();
    EXPECT_NE(log.find("mobrel-devserver: client 2: malformed frame (length 2), dropped\n"),
              std::string::npos)
        << log;
}

// Many clients at once are each served.
TEST_F(GameMessages, ServesManyClientsAtOnce) {
    std::vector<std::unique_ptr<GameClient>> clients;
    for (int i = 0; i < 120; ++i)
        clients.push_back(connectClient());
    for (size_t i = 0; i < clients.size(); ++i)
        ASSERT_TRUE(clients[i]->send(frame(1, 2, be32(static_cast<uint32_t>(i)))));
    for (size_t i = 0; i < clients.size(); ++i)
        EXPECT_EQ(clients[i]->readFrame(), frame(1, 2, be32(static_cast<uint32_t>(i))));
}

} // namespace
} // namespace devserver_test
