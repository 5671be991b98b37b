#include "BaseLib/ByteBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using VQBaseLib::BufferException;
using VQBaseLib::ByteBuffer;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes contentOf(const ByteBuffer& buffer) {
    return Bytes(buffer.contents(), buffer.contents() + buffer.size());
}

ByteBuffer bufferOf(const Bytes& bytes) {
    return ByteBuffer(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

Bytes countingBytes(unsigned int count) {
    Bytes bytes(count);
    for (unsigned int i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

struct WriteCase {
    const char* name;
    std::function<void(ByteBuffer&)> write;
    Bytes stored;
};

} // namespace

// Every typed write lands big-endian at the write position; texts get a 16-bit length and no
// terminator.
TEST(ByteBufferWrite, StoresNetworkOrderAndLengthPrefixedTexts) {
    const WriteCase cases[] = {
        {"writeByte", [](ByteBuffer& b) { b.writeByte(static_cast<char>(-1)); }, {0xFF}},
        {"writeUByte", [](ByteBuffer& b) { b.writeUByte(0xAB); }, {0xAB}},
        {"writeShort", [](ByteBuffer& b) { b.writeShort(0x1234); }, {0x12, 0x34}},
        {"writeShort negative", [](ByteBuffer& b) { b.writeShort(-2); }, {0xFF, 0xFE}},
        {"writeUInt", [](ByteBuffer& b) { b.writeUInt(1); }, {0x00, 0x00, 0x00, 0x01}},
        {"writeUInt high",
         [](ByteBuffer& b) { b.writeUInt(0x89ABCDEF); },
         {0x89, 0xAB, 0xCD, 0xEF}},
        {"operator<< C text", [](ByteBuffer& b) { b << "abc"; }, {0x00, 0x03, 'a', 'b', 'c'}},
        {"writeString", [](ByteBuffer& b) { b.writeString("xy"); }, {0x00, 0x02, 'x', 'y'}},
        {"operator<< std::string", [](ByteBuffer& b) { b << std::string("z"); }, {0, 1, 'z'}},
        {"empty text", [](ByteBuffer& b) { b << std::string(); }, {0x00, 0x00}},
        {"null C text", [](ByteBuffer& b) { b << static_cast<const char*>(nullptr); }, {0, 0}},
        {"chained",
         [](ByteBuffer& b) {
             b << "a"
               << "b";
         },
         {0, 1, 'a', 0, 1, 'b'}},
    };
    for (const WriteCase& c : cases) {
        ByteBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(c.stored, contentOf(buffer)) << c.name;
        EXPECT_EQ(c.stored.size(), buffer.wpos()) << c.name;
        EXPECT_EQ(0u, buffer.rpos()) << c.name;
    }
}

// Typed reads decode big-endian, sign-extending the signed forms.
TEST(ByteBufferRead, DecodesNetworkOrder) {
    struct ReadCase {
        const char* name;
        Bytes stored;
        std::function<long long(ByteBuffer&)> read;
        long long expected;
    };
    const ReadCase cases[] = {
        {"readByte", {0x80}, [](ByteBuffer& b) { return b.readByte(); }, static_cast<char>(0x80)},
        {"readUByte", {0x80}, [](ByteBuffer& b) { return b.readUByte(); }, 0x80},
        {"readShort", {0xFF, 0xFE}, [](ByteBuffer& b) { return b.readShort(); }, -2},
        {"readUShort", {0x12, 0x34}, [](ByteBuffer& b) { return b.readUShort(); }, 0x1234},
        {"readUShort high", {0xFF, 0xFE}, [](ByteBuffer& b) { return b.readUShort(); }, 0xFFFE},
        {"readInt", {0xFF, 0xFF, 0xFF, 0xFE}, [](ByteBuffer& b) { return b.readInt(); }, -2},
        {"readUInt", {0x80, 0, 0, 1}, [](ByteBuffer& b) { return b.readUInt(); }, 0x80000001LL},
    };
    for (const ReadCase& c : cases) {
        ByteBuffer buffer = bufferOf(c.stored);
        EXPECT_EQ(c.expected, c.read(buffer)) << c.name;
        EXPECT_EQ(c.stored.size(), buffer.rpos()) << c.name;
    }
}

// A read that needs more than is left throws BufferException and consumes nothing: afterwards the
// same bytes still read as before.
TEST(ByteBufferRead, PastTheEndThrowsAndConsumesNothing) {
    struct PastEndCase {
        const char* name;
        Bytes stored;
        std::function<void(ByteBuffer&)> read;
    };
    const PastEndCase cases[] = {
        {"readByte on a fresh buffer", {}, [](ByteBuffer& b) { b.readByte(); }},
        {"readShort of 1 byte", {0x01}, [](ByteBuffer& b) { b.readShort(); }},
        {"readUInt of 3 bytes", {1, 2, 3}, [](ByteBuffer& b) { b.readUInt(); }},
        {"readInt of 0 bytes", {}, [](ByteBuffer& b) { b.readInt(); }},
        {"readBytes of more than left",
         {1, 2},
         [](ByteBuffer& b) {
             char out[3];
             b.readBytes(out, 3);
         }},
        {"readBytes of a negative length",
         {1, 2},
         [](ByteBuffer& b) {
             char out[2];
             b.readBytes(out, -1);
         }},
        {"readString of a cut length",
         {0x00},
         [](ByteBuffer& b) {
             std::string text;
             b.readString(text);
         }},
        {"readString of a cut text",
         {0x00, 0x05, 'a', 'b'},
         [](ByteBuffer& b) {
             std::string text = "kept";
             b >> text;
         }},
        {"operator>> char array of a cut text",
         {0x00, 0x03, 'a'},
         [](ByteBuffer& b) {
             char text[8];
             b >> text;
         }},
    };
    for (const PastEndCase& c : cases) {
        ByteBuffer buffer = bufferOf(c.stored);
        EXPECT_THROW(c.read(buffer), BufferException) << c.name;
        EXPECT_EQ(0u, buffer.rpos()) << c.name;
        for (unsigned char expected : c.stored)
            EXPECT_EQ(expected, buffer.readUByte()) << c.name;
    }
}

// A text read back replaces the target's content, also with the empty text; a char array gets
// the bytes and a terminator.
TEST(ByteBufferText, ReadsBackWhatWasWritten) {
    ByteBuffer buffer;
    buffer << "abc" << std::string() << "xyz";

    char letters[4] = {'?', '?', '?', '?'};
    buffer >> letters;
    EXPECT_STREQ("abc", letters);

    std::string text = "previous";
    buffer.readString(text);
    EXPECT_EQ("", text);
    buffer >> text;
    EXPECT_EQ("xyz", text);
    EXPECT_EQ(buffer.size(), buffer.rpos());
}

// A text too long for the char array is cut to fit, and still consumed whole.
TEST(ByteBufferText, CharArrayTooSmallIsCutButConsumedWhole) {
    ByteBuffer buffer;
    buffer << "abcdef";
    buffer.writeUByte(0x7F);
    char text[4];
    buffer >> text;
    EXPECT_STREQ("abc", text);
    EXPECT_EQ(0x7F, buffer.readUByte());
}

// Lengths are 16-bit: a longer text announces its length's low 16 bits and keeps that many bytes.
TEST(ByteBufferText, LengthAbove65535KeepsLow16Bits) {
    std::string longText(70000, 'x');
    longText[0] = 'a';
    ByteBuffer buffer;
    buffer.writeString(longText);
    constexpr unsigned kept = 70000 & 0xFFFF;
    EXPECT_EQ(2u + kept, buffer.size());
    std::string back;
    buffer >> back;
    EXPECT_EQ(longText.substr(0, kept), back);
}

// A null source or a zero length writes nothing and moves nothing.
TEST(ByteBufferRaw, EmptyWritesChangeNothing) {
    const unsigned char byte = 1;
    ByteBuffer buffer;
    buffer._Write(nullptr, 5);
    buffer._Write(&byte, 0);
    EXPECT_EQ(0u, buffer.size());
    EXPECT_EQ(0u, buffer.wpos());
    EXPECT_THROW(buffer.readUByte(), BufferException);
}

// Built from 5000 bytes, the buffer holds them all with both positions at 0, so a write
// overwrites from the start and a write past the end grows it.
TEST(ByteBufferRaw, ConstructedContentIsOverwrittenThenGrown) {
    Bytes initial = countingBytes(5000);
    ByteBuffer buffer = bufferOf(initial);
    EXPECT_EQ(initial, contentOf(buffer));
    EXPECT_EQ(0u, buffer.rpos());
    EXPECT_EQ(0u, buffer.wpos());

    buffer.writeUInt(0xFFFFFFFF);
    Bytes expected = initial;
    std::fill(expected.begin(), expected.begin() + 4, 0xFF);
    EXPECT_EQ(expected, contentOf(buffer));

    ByteBuffer small = bufferOf({1, 2, 3});
    small.writeUInt(0x0A0B0C0D);
    EXPECT_EQ((Bytes{0x0A, 0x0B, 0x0C, 0x0D}), contentOf(small));
}

// Growing far beyond the reserved 4 KB keeps every byte in order.
TEST(ByteBufferRaw, GrowthKeepsEveryByte) {
    Bytes chunk = countingBytes(1000);
    ByteBuffer buffer;
    for (int i = 0; i < 50; ++i)
        buffer._Write(chunk.data(), static_cast<unsigned int>(chunk.size()));
    ASSERT_EQ(50000u, buffer.size());
    Bytes back(chunk.size());
    for (int i = 0; i < 50; ++i) {
        buffer._Read(back.data(), static_cast<unsigned int>(back.size()));
        ASSERT_EQ(chunk, back) << "chunk " << i;
    }
}

// Reading and writing move their own positions: interleaved, the reader sees the writer's bytes
// in order and never ahead of them.
TEST(ByteBufferRaw, ReadAndWritePositionsAreIndependent) {
    ByteBuffer buffer;
    buffer.writeUByte(1);
    buffer.writeUByte(2);
    EXPECT_EQ(1, buffer.readUByte());
    buffer.writeShort(0x0304);
    EXPECT_EQ(1u, buffer.rpos());
    EXPECT_EQ(4u, buffer.wpos());
    EXPECT_EQ(2, buffer.readUByte());
    EXPECT_EQ(0x0304, buffer.readUShort());
    EXPECT_THROW(buffer.readUByte(), BufferException);
    buffer.writeUByte(5);
    EXPECT_EQ(5, buffer.readUByte());
}

// Assignment copies the content and both positions; the copy then moves on its own.
TEST(ByteBufferRaw, AssignmentCopiesContentAndPositions) {
    ByteBuffer source = bufferOf({1, 2, 3, 4});
    source.readUByte();
    source.writeUByte(9);
    ByteBuffer copy;
    copy = source;
    EXPECT_EQ(contentOf(source), contentOf(copy));
    EXPECT_EQ(1u, copy.rpos());
    EXPECT_EQ(1u, copy.wpos());
    EXPECT_EQ(2, copy.readUByte());
    EXPECT_EQ(1u, source.rpos());
}

// copyFrom appends len source bytes from pos, or from the source's read position when pos is
// outside its content; the source is never moved.
TEST(ByteBufferCopy, CopyFromStartsAtPosOrTheSourceReadPosition) {
    struct CopyFromCase {
        int pos;
        int len;
        Bytes appended;
    };
    const CopyFromCase cases[] = {
        {2, 3, {2, 3, 4}}, {20, 3, {4, 5, 6}}, {-1, 2, {4, 5}},
        {10, 1, {4}},      {9, 1, {9}},        {0, 0, {}},
    };
    for (const CopyFromCase& c : cases) {
        ByteBuffer source = bufferOf(countingBytes(10));
        Bytes skipped(4);
        source._Read(skipped.data(), 4);
        ByteBuffer target;
        target.writeUByte(0xEE);

        target.copyFrom(&source, c.pos, c.len);

        Bytes expected{0xEE};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(expected, contentOf(target)) << "pos " << c.pos;
        EXPECT_EQ(4u, source.rpos()) << "pos " << c.pos;
    }
}

// copyFrom of more than the source holds from its start position throws before writing.
TEST(ByteBufferCopy, CopyFromTooFewThrowsBeforeWriting) {
    struct TooFewCase {
        int pos;
        int len;
    };
    // From 8 only 2 are left; 20 is outside, so from the read position 0 only 10.
    const TooFewCase cases[] = {{8, 3}, {20, 11}, {0, -1}};
    ByteBuffer source = bufferOf(countingBytes(10));
    ByteBuffer target;
    for (const TooFewCase& c : cases) {
        EXPECT_THROW(target.copyFrom(&source, c.pos, c.len), BufferException) << c.pos;
        EXPECT_EQ(0u, target.size()) << c.pos;
        EXPECT_EQ(0u, source.rpos()) << c.pos;
    }
}

// copyFrom of a buffer's own bytes appends them, also when that makes it grow.
TEST(ByteBufferCopy, CopyFromItselfAppendsOwnBytes) {
    // Exactly the reserved size, so the copy makes the buffer reallocate under its own bytes.
    Bytes initial = countingBytes(ByteBuffer::kReserved);
    ByteBuffer buffer;
    buffer._Write(initial.data(), static_cast<unsigned int>(initial.size()));
    buffer.copyFrom(&buffer, 0, static_cast<int>(initial.size()));
    Bytes expected = initial;
    expected.insert(expected.end(), initial.begin(), initial.end());
    EXPECT_EQ(expected, contentOf(buffer));
}

// copyTo moves bytes from this buffer's read position to the target's write position; too few
// throws with neither buffer changed.
TEST(ByteBufferCopy, CopyToConsumesAndAppends) {
    ByteBuffer source = bufferOf({1, 2, 3, 4, 5});
    source.readUByte();
    ByteBuffer target;
    target.writeUByte(9);

    source.copyTo(&target, 3);
    EXPECT_EQ((Bytes{9, 2, 3, 4}), contentOf(target));
    EXPECT_EQ(4u, source.rpos());

    EXPECT_THROW(source.copyTo(&target, 2), BufferException);
    EXPECT_EQ(4u, source.rpos());
    EXPECT_EQ((Bytes{9, 2, 3, 4}), contentOf(target));
}
