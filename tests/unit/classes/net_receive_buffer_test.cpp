#include "Classes/network/NetReceiveBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/WireBytes.h"

namespace {

// A message of size bytes on the wire: the length field, then bytes that
// tell the message's number and offset apart.
std::string Message(int size, int number) {
    std::string bytes = mobrel_test::be16(static_cast<uint16_t>(size - 2));
    for (int i = 2; i < size; ++i)
        bytes += static_cast<char>(number + i);
    return bytes;
}

class NetReceiveBufferTest : public ::testing::Test {
protected:
    // Feeds the stream in chunks of the given sizes (the rest as a last
    // chunk) and returns, per chunk, the messages it completed.
    std::vector<std::vector<std::string>> Feed(const std::string& stream,
                                               const std::vector<size_t>& chunkSizes) {
        std::vector<std::vector<std::string>> perChunk;
        size_t offset = 0;
        std::vector<size_t> sizes = chunkSizes;
        sizes.push_back(stream.size() - std::min(stream.size(), Total(chunkSizes)));
        for (size_t size : sizes) {
            buffer->Append(stream.data() + offset, static_cast<int>(size));
            offset += size;
            perChunk.push_back(TakeMessages());
        }
        return perChunk;
    }

    std::vector<std::string> TakeMessages() {
        std::vector<std::string> messages;
        CNetData data;
        while (queue.Dequeue(data, 0) == 0) {
            EXPECT_EQ(data.data[data.length], '\0') << "no zero after the copy";
            messages.emplace_back(data.data, static_cast<size_t>(data.length));
            delete[] data.data;
        }
        return messages;
    }

    static size_t Total(const std::vector<size_t>& sizes) {
        size_t total = 0;
        for (size_t size : sizes)
            total += size;
        return total;
    }

    VQBaseLib::ThreadSafeBlockQueue<CNetData> queue;
    std::unique_ptr<NetReceiveBuffer> buffer = std::make_unique<NetReceiveBuffer>(queue);
};

TEST_F(NetReceiveBufferTest, MessagesAreCutWhenTheirLastByteArrives) {
    const std::string a = Message(9, 1), b = Message(12, 2), c = Message(20, 3);
    using Chunks = std::vector<std::vector<std::string>>;
    // Two whole messages and half of a third, then the rest.
    EXPECT_EQ(Feed(a + b + c, {a.size() + b.size() + 10}), (Chunks{{a, b}, {c}}));
    // One message in three chunks, delivered once, after the third.
    EXPECT_EQ(Feed(c, {1, 12}), (Chunks{{}, {}, {c}}));
    EXPECT_EQ(buffer->Count(), 0);
}

TEST_F(NetReceiveBufferTest, OneByteChunks) {
    const std::string stream = Message(7, 1) + Message(5, 2) + Message(300, 3);
    std::vector<size_t> ones(stream.size() - 1, 1);
    std::vector<std::string> delivered;
    for (const auto& chunk : Feed(stream, ones))
        delivered.insert(delivered.end(), chunk.begin(), chunk.end());
    EXPECT_EQ(delivered, (std::vector<std::string>{Message(7, 1), Message(5, 2), Message(300, 3)}));
}

TEST_F(NetReceiveBufferTest, AShortMessageWaitsUntilMoreThanFourBytesAreBuffered) {
    // Length 2: a whole 4-byte message, cut only once a fifth byte is there.
    const std::string shortOne = Message(4, 1), next = Message(5, 2);
    using Chunks = std::vector<std::vector<std::string>>;
    EXPECT_EQ(Feed(shortOne + next, {4, 1}), (Chunks{{}, {shortOne}, {next}}));
}

TEST_F(NetReceiveBufferTest, TheLargestMessageAndBurstsBeyondTheBuffer) {
    const std::string largest = Message(NetReceiveBuffer::kMaxMessage, 7);
    std::string burst;
    for (int i = 0; i < 9; ++i)
        burst += largest; // 589,833 bytes in one chunk
    ASSERT_GT(burst.size(), static_cast<size_t>(NetReceiveBuffer::kCapacity));
    buffer->Append(burst.data(), static_cast<int>(burst.size()));
    std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 9u);
    for (const std::string& message : messages)
        EXPECT_EQ(message, largest);
    EXPECT_EQ(buffer->Count(), 0);
}

TEST_F(NetReceiveBufferTest, ClearDropsAPartialMessage) {
    const std::string message = Message(40, 1);
    buffer->Append(message.data(), 20);
    buffer->Clear();
    const std::string next = Message(8, 2);
    buffer->Append(next.data(), static_cast<int>(next.size()));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{next});
}

} // namespace
