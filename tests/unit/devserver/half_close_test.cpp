// A client that ends its sending side (shutdown(SHUT_WR)) right behind its
// requests still reads: it gets every answer, then the end of the stream.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/unit/devserver/DevServerProcess.h"
#include "tests/unit/devserver/GameClient.h"

namespace devserver_test {
namespace {

using namespace mobrel_test;

// The blob 9/1 answers with: size bytes on the wire, the body counting up
// from fill.
std::string blob(size_t size, uint8_t fill) {
    std::string body;
    for (size_t k = 0; k + 5 < size; ++k)
        body += static_cast<char>((fill + k) & 0xff);
    return frame(9, 1, body);
}

// Each case leaves the server something to write after the end of the
// client's stream: a reply, a reply and a broadcast, timed pieces, and
// bursts far larger than the socket buffers with an echo held back behind
// them until the output drains.
TEST(HalfClose, EveryAnswerArrivesBeforeTheStreamEnds) {
    struct Case {
        const char* what;
        std::string requests;
        std::string answers;
    };
    const std::string echo = frame(1, 2, be32(42) + padded("last", 256));
    std::string bursts, blobs;
    for (int i = 0; i < 40; ++i) {
        bursts += frame(9, 1, be32(65537) + be16(4) + '\x07');
        for (int k = 0; k < 4; ++k)
            blobs += blob(65537, 7);
    }
    const std::vector<Case> cases = {
        {"echo", echo, echo},
        {"login", frame(1, 1, padded("dora", 32) + be32(1)),
         frame(1, 1, '\0' + be32(1) + padded("hello, dora", 64)) +
             frame(1, 5, be32(0) + padded("dora joined, 1 online", 128))},
        {"pieces", frame(9, 2, be16(100) + be16(1) + '\0' + "abc"), "abc"},
        {"bursts", bursts + echo, blobs + echo},
    };
    DevServerProcess server;
    int port = server.port();
    ASSERT_NE(port, 0) << server.err();
    for (const Case& test : cases) {
        GameClient client(port);
        ASSERT_TRUE(client.send(test.requests)) << test.what;
        client.shutdownWrite();
        std::optional<std::string> answers = client.readToEnd();
        ASSERT_TRUE(answers) << test.what;
        EXPECT_EQ(answers->size(), test.answers.size()) << test.what;
        EXPECT_TRUE(*answers == test.answers) << test.what;
    }
    server.signal(SIGTERM);
    EXPECT_EQ(server.waitExit(), 0) << server.err();
}

} // namespace
} // namespace devserver_test
