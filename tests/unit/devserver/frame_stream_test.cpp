// The byte-stream side of a client apart from sockets: splitting frames out
// of arbitrary chunks, ordered output with pieces and repeats, and the
// bounds on what a non-reading client may make the server hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devserver/ClientSession.h"
#include "devserver/FrameDecoder.h"
#include "devserver/GameProtocol.h"
#include "devserver/OutputQueue.h"
#include "tests/support/WireBytes.h"

namespace devserver_test {
namespace {

using namespace mobrel_test;

using devserver::ClientSession;
using devserver::FrameDecoder;
using devserver::GameProtocol;
using devserver::OutputQueue;

std::vector<std::string> framesOf(FrameDecoder& decoder) {
    std::vector<std::string> frames;
    std::string frame;
    while (decoder.next(frame) == FrameDecoder::Result::Frame)
        frames.push_back(frame);
    return frames;
}

// Wherever the stream is cut, the same frames come out, none early.
TEST(FrameStream, DecoderFindsTheSameFramesWhereverTheStreamIsCut) {
    const std::vector<std::string> sent = {frame(1, 2, ""), frame(1, 1, padded("a", 32) + be32(1)),
                                           frame(9, 9, std::string(300, 'z'))};
    std::string stream;
    for (const std::string& message : sent)
        stream += message;
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        FrameDecoder decoder;
        decoder.append(stream.data(), cut);
        std::vector<std::string> frames = framesOf(decoder);
        decoder.append(stream.data() + cut, stream.size() - cut);
        for (const std::string& frame : framesOf(decoder))
            frames.push_back(frame);
        EXPECT_EQ(frames, sent) << "cut at " << cut;
        EXPECT_EQ(decoder.buffered(), 0u);
    }
}

// A length field below 3 cannot hold mode, action and flag.
TEST(FrameStream, DecoderRejectsLengthsBelowThree) {
    for (uint16_t length : {0, 1, 2}) {
        FrameDecoder decoder;
        std::string bytes = frame(1, 2, "") + be16(length) + "abc";
        decoder.append(bytes.data(), bytes.size());
        std::string frame;
        EXPECT_EQ(decoder.next(frame), FrameDecoder::Result::Frame);
        EXPECT_EQ(decoder.next(frame), FrameDecoder::Result::Malformed);
        EXPECT_EQ(decoder.badLength(), length);
    }
}

// A frame is unfinished from its first byte until its last; one that is
// whole but not taken yet is not, and taking frames tells one unfinished
// frame from the next (the server's frame timeout runs per frame).
TEST(FrameStream, DecoderTellsWhenAFrameIsUnfinished) {
    struct Case {
        std::string bytes;
        bool inFrame;
        uint64_t taken;
    };
    const std::string ping = frame(1, 2, be32(1));
    const std::vector<Case> cases = {
        {"", false, 0},
        {std::string(1, '\0'), true, 0},
        {ping.substr(0, 2), true, 0},
        {ping.substr(0, ping.size() - 1), true, 0},
        {ping, false, 1},
        {ping + ping + ping.substr(0, 1), true, 2},
        {ping + be16(65535) + std::string(65534, 'x'), true, 1},
        {ping + be16(65535) + std::string(65535, 'x'), false, 2},
    };
    for (const Case& test : cases) {
        FrameDecoder decoder;
        decoder.append(test.bytes.data(), test.bytes.size());
        std::string frame;
        while (decoder.next(frame) == FrameDecoder::Result::Frame) {
        }
        EXPECT_EQ(decoder.inFrame(), test.inFrame) << test.bytes.size() << " bytes";
        EXPECT_EQ(decoder.framesTaken(), test.taken) << test.bytes.size() << " bytes";
    }
    FrameDecoder untaken;
    untaken.append(ping.data(), ping.size());
    EXPECT_FALSE(untaken.inFrame());
}

// Drains queue, n bytes at a time at most, noting the pauses asked for.
std::string drain(OutputQueue& queue, size_t n, std::vector<int>& pauses) {
    std::string written;
    while (!queue.empty()) {
        std::string_view next = queue.front();
        size_t take = std::min(n, next.size());
        written.append(next.data(), take);
        if (int pause = queue.consume(take)) pauses.push_back(pause);
    }
    return written;
}

// Entries leave in order; pieces pause only between themselves, and
// repeats hold one copy.
TEST(FrameStream, OutputKeepsOrderPausesBetweenPiecesAndStoresRepeatsOnce) {
    for (size_t writeSize : {1, 2, 100}) {
        OutputQueue queue;
        queue.push("head");
        queue.pushPieces("abcdefg", {2, 3, 7}, 40);
        queue.pushRepeated("xy", 3);
        queue.push("");
        queue.pushPieces("z", {1}, 99);
        EXPECT_EQ(queue.storedBytes(), 4u + 7 + 2 + 1);
        std::vector<int> pauses;
        EXPECT_EQ(drain(queue, writeSize, pauses), "headabcdefgxyxyxyz");
        EXPECT_EQ(pauses, (std::vector<int>{40, 40})) << "writes of " << writeSize;
        EXPECT_EQ(queue.storedBytes(), 0u);
    }
}

// Small messages gathered into shared chunks leave in the order queued,
// also those queued behind a chunk that is partly written.
TEST(FrameStream, OutputGathersSmallMessagesInOrder) {
    OutputQueue queue;
    std::string expected, written;
    std::vector<int> pauses;
    for (size_t i = 0; i < 3000; ++i) {
        std::string message(1 + i % 300, static_cast<char>('a' + i % 26));
        expected += message;
        queue.push(message);
        if (i % 700 == 0) {
            queue.pushRepeated("rr", 2);
            expected += "rrrr";
        }
        if (i % 50 == 0) {
            std::string_view next = queue.front();
            size_t take = next.size() / 2 + 1;
            written.append(next.data(), take);
            queue.consume(take);
        }
    }
    EXPECT_GE(queue.storedBytes(), OutputQueue::kChunkBytes * 2);
    written += drain(queue, 4096, pauses);
    EXPECT_TRUE(written == expected) << written.size() << " of " << expected.size() << " bytes";
    EXPECT_EQ(queue.storedBytes(), 0u);
    EXPECT_TRUE(pauses.empty());
}

// A logged-in client that reads nothing overflows once the broadcasts
// queued for it pass its bound: it says why, takes no more output and
// handles no more requests, so it costs no more memory until it is dropped.
TEST(FrameStream, SessionPastItsOutputBoundOverflowsAndTakesNoMore) {
    const size_t bound = 2 << 20;
    GameProtocol protocol;
    ClientSession deaf(1, protocol, bound);
    std::string login = frame(1, 1, padded("deaf", 32) + be32(1));
    ASSERT_TRUE(deaf.receive(login.data(), login.size()));
    int outputCalls = 0;
    deaf.setOnOutput([&] { ++outputCalls; });
    ClientSession talker(2, protocol, bound);
    std::string chat = frame(1, 4, padded("spam", 128));
    size_t sent = 0;
    while (!deaf.overflowed() && sent < 2 * bound) {
        ASSERT_TRUE(talker.receive(chat.data(), chat.size()));
        sent += chat.size();
    }
    ASSERT_TRUE(deaf.overflowed());
    size_t stored = deaf.output().storedBytes();
    EXPECT_GT(stored, bound);
    EXPECT_LE(stored, bound + 5 + 4 + 128);
    EXPECT_EQ(deaf.error(), "over 2097152 bytes of output queued, not read");
    int callsAtOverflow = outputCalls;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(talker.receive(chat.data(), chat.size()));
    std::string ping = frame(1, 2, be32(1));
    ASSERT_TRUE(deaf.receive(ping.data(), ping.size()));
    EXPECT_EQ(deaf.output().storedBytes(), stored);
    EXPECT_EQ(outputCalls, callsAtOverflow);
    EXPECT_FALSE(deaf.wantsInput());
    EXPECT_FALSE(talker.overflowed());
}

// A client asking for far more than it reads makes the session hold back
// its later requests instead of storing their answers; they are handled
// once the output drains, in order.
TEST(FrameStream, SessionHoldsBackRequestsWhileTheOutputIsFull) {
    GameProtocol protocol;
    ClientSession session(1, protocol);
    std::string burst = frame(9, 1, be32(65537) + be16(1000) + '\0');
    std::string requests;
    for (int i = 0; i < 40; ++i)
        requests += burst;
    requests += frame(1, 2, be32(77));
    ASSERT_TRUE(session.receive(requests.data(), requests.size()));
    EXPECT_LE(session.output().storedBytes(), ClientSession::kMaxStoredOutput + 65537);

    size_t blobs = 0;
    std::string last;
    while (!session.output().empty()) {
        std::string_view next = session.output().front();
        if (next.size() == 65537) ++blobs;
        last.assign(next);
        session.output().consume(next.size());
        ASSERT_TRUE(session.handleBuffered());
        ASSERT_LE(session.output().storedBytes(), ClientSession::kMaxStoredOutput + 65537);
    }
    EXPECT_EQ(blobs, 40u * 1000);
    EXPECT_EQ(last, frame(1, 2, be32(77)));
}

} // namespace
} // namespace devserver_test
