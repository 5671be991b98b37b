/*
 * Unit tests that pin down the byte layout of CMsg and the limits of its 512,000-byte buffer, and
 * then the inflater on its own. Messages are built with a fresh header or from received bytes, put
 * through writes, reads, jumps or unzip, and compared byte for byte. The header takes positions 0
 * to 4 (a two-byte length, mode, action and one more byte) and fields start at 5. Reads and writes
 * share one position, so a test that reads back what it wrote has to rewind first. Refusals are
 * checked through their exact log line and through what they leave unchanged.
 */
#include "Classes/CMsg.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "Classes/MessageInflate.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ZlibStreams.h"

namespace {

using mobrel_test::CapturedOutput;

// Lets unique_ptr give up the creator's reference through Release() instead of deleting the
// object, which is reference counted. unique_ptr doesn't call its deleter for a null pointer, so a
// refused creation needs no special care here.
struct ReleaseMsg {
    void operator()(CMsg* msg) const { msg->Release(); }
};
using Msg = std::unique_ptr<CMsg, ReleaseMsg>;

Msg ByType(unsigned char mode, unsigned char action) {
    return Msg(CMsg::CreateMsgByType(mode, action));
}

// The size travels separately from the pointer, so zero bytes in the input are kept; callers must
// build such strings with an explicit length.
Msg FromBytes(const std::string& bytes) {
    return Msg(CMsg::CreateMsg(bytes.data(), static_cast<unsigned int>(bytes.size())));
}

// Takes GetSize() bytes rather than stopping at a zero, because the length field of a short
// message already starts with one.
std::string Bytes(const CMsg& msg) {
    return std::string(reinterpret_cast<const char*>(msg.GetBytes()), msg.GetSize());
}

// Moves the read position back to the first field.
void Rewind(CMsg& msg) { msg.Jump(-static_cast<int>(CMsg::kBufferSize), false); }

// What op writes to the engine log.
std::string LogOf(const std::function<void()>& op) {
    // The capture has to exist before op runs and until its text is read, or the log lines would
    // be missed.
    CapturedOutput out(1);
    op();
    return out.text();
}

std::string ZlibCompress(const std::string& content) {
    return mobrel_test::Deflate(content, mobrel_test::StreamFormat::Zlib);
}

std::string GZipCompress(const std::string& content) {
    return mobrel_test::Deflate(content, mobrel_test::StreamFormat::GZip);
}

TEST(CMsg, CreateMsgByTypeWritesTheHeader) {
    Msg msg = ByType(12, 3);
    // The length field counts what follows it: 5 bytes in all minus its own 2 gives 3. The
    // explicit 5 is needed because the literal starts with a zero byte, where the plain
    // constructor would stop.
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x03\x0C\x03\x00", 5));
    EXPECT_EQ(msg->GetMode(), 12);
    EXPECT_EQ(msg->GetAction(), 3);
    EXPECT_FALSE(msg->needunzip());
    // The text starts at the length field, whose high byte is 0 here, so it ends at once.
    EXPECT_EQ(msg->GetData(), "");
    msg->WriteInt(0xAB, 1);
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x04\x0C\x03\x00\xAB", 6))
        << "the first field is at position 5";
}

TEST(CMsg, CreateMsgCopiesTheBytes) {
    // The literal is split after \x01 because a hex escape takes every hex digit that follows it,
    // and "ab" would become part of the number.
    const std::string wire("\x00\x05\x78\x9C\x01"
                           "ab\0cd",
                           10);
    Msg msg = FromBytes(wire);
    EXPECT_EQ(Bytes(*msg), wire);
    EXPECT_EQ(msg->GetMode(), 120);
    EXPECT_EQ(msg->GetAction(), 156);
    EXPECT_TRUE(msg->needunzip());
    EXPECT_EQ(msg->ReadStr(5), "ab");

    // A null source with a size gives a message of that many zero bytes.
    Msg zeros(CMsg::CreateMsg(nullptr, 7));
    EXPECT_EQ(Bytes(*zeros), std::string(7, '\0'));
}

// Inflation, jumps and writes on a message of no bytes at all.
TEST(CMsg, AnEmptyMessageTakesEveryOperation) {
    Msg msg = FromBytes("");
    EXPECT_EQ(LogOf([&] { msg->unzip(0); }),
              "MyZipUtils: inflate failed: incorrect compressed data\n");
    msg->Jump(0, false);
    msg->WriteStr("", 0);
    EXPECT_EQ(msg->GetSize(), 0u);
    // "ab" ends up at offset 5, so the position was 0 before this jump: in an empty message the
    // usual start at 5 doesn't hold. The jump makes room for a header of zeros, and the write then
    // sets the length to 7 - 2 = 5.
    msg->Jump(5, true);
    msg->WriteStr("ab", 2);
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x05\x00\x00\x00"
                                       "ab",
                                       7));
}

TEST(CMsg, GetDataIsTheTextFromTheFirstByte) {
    EXPECT_EQ(FromBytes(std::string("ab\0cd", 5))->GetData(), "ab");
    EXPECT_EQ(FromBytes("")->GetData(), "");
}

// One integer written with a given width: field is what must stand in the buffer, readBack what
// ReadInt must return, which differs from value when high bytes or the sign are lost.
struct IntCase {
    long long value;
    unsigned int width;
    std::string field;
    long long readBack;
};

class IntFieldTest : public ::testing::TestWithParam<IntCase> {};

// Integers are the low width bytes, big-endian; reads are unsigned below 8
// bytes and signed at 8.
TEST_P(IntFieldTest, WritesBigEndianAndReadsBack) {
    const IntCase& c = GetParam();
    Msg msg = ByType(12, 3);
    msg->WriteInt(c.value, c.width);
    // Size 5 + width minus the 2 length bytes gives 3 + width, so width 8 gives 0x0B. The list of
    // characters keeps the zero bytes that a plain literal would end at.
    const std::string header{'\0', static_cast<char>(3 + c.width), '\x0C', '\x03', '\0'};
    EXPECT_EQ(Bytes(*msg), header + c.field);
    EXPECT_EQ(msg->GetSize(), 5 + c.width);
    // The writes left the position at the end, where a read would give 0. The large negative jump
    // is clamped to the first field at 5.
    Rewind(*msg);
    EXPECT_EQ(msg->ReadInt(c.width), c.readBack);
}

// Narrow widths drop the high bytes: 0x1FF in one byte leaves 0xFF, which is 255. A negative value
// comes back unsigned: -2 in two bytes is FF FE, read as 65534, while eight bytes keep the sign.
// 3000000000 doesn't fit a signed 32-bit integer, so it shows that the upper half isn't lost or
// filled with sign bits.
INSTANTIATE_TEST_SUITE_P(
    CMsg, IntFieldTest,
    ::testing::Values(
        IntCase{258, 2, "\x01\x02", 258}, IntCase{0x1FF, 1, "\xFF", 255},
        IntCase{-2, 2, "\xFF\xFE", 65534}, IntCase{-2, 4, "\xFF\xFF\xFF\xFE", 4294967294LL},
        IntCase{0x123456789LL, 4, "\x23\x45\x67\x89", 0x23456789},
        IntCase{-2, 8, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFE", -2},
        IntCase{3000000000LL, 8, std::string("\x00\x00\x00\x00\xB2\xD0\x5E\x00", 8), 3000000000LL},
        IntCase{LLONG_MIN, 8, std::string("\x80\x00\x00\x00\x00\x00\x00\x00", 8), LLONG_MIN},
        IntCase{0x0A0B0C0D, 3, "\x0B\x0C\x0D", 0x0B0C0D}));

// Each write moves position and size together and rewrites the length field.
TEST(CMsg, SequentialWritesKeepTheLengthFieldAtSizeMinusTwo) {
    // The size goes from 5 to 7, then 12 after the padded string and 16 after the four-byte
    // integer.
    Msg msg = ByType(12, 3);
    msg->WriteInt(258, 2);
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x05\x0C\x03\x00\x01\x02", 7));
    msg->WriteStr("abc", 5);
    msg->WriteInt(-1, 4);
    // Overwrites the length field with the low 16 bits, so 0x12345 becomes 23 45; neither size nor
    // position moves.
    msg->WritePackSize(0x12345);
    EXPECT_EQ(Bytes(*msg), std::string("\x23\x45\x0C\x03\x00\x01\x02"
                                       "abc\x00\x00\xFF\xFF\xFF\xFF",
                                       16));
    // The next write puts the computed length back over the value set by hand: 17 - 2 = 15, or
    // 0x0F.
    msg->WriteInt(9, 1);
    EXPECT_EQ(Bytes(*msg).substr(0, 2), std::string("\x00\x0F", 2));
    EXPECT_EQ(msg->GetSize(), 17u);
}

// One string written into a field of len bytes. field holds the stored bytes with any padding,
// readBack the text up to the first zero.
struct StrCase {
    std::string text;
    unsigned int len;
    std::string field;
    std::string readBack;
};

class StrFieldTest : public ::testing::TestWithParam<StrCase> {};

// A string is exactly len bytes, cut or padded with zeros, and reads back up
// to its first zero byte; the position moves by len either way.
TEST_P(StrFieldTest, IsAFixedLengthField) {
    const StrCase& c = GetParam();
    Msg msg = ByType(1, 1);
    msg->WriteStr(c.text, c.len);
    // A marker byte right behind the field: it shows where the position went after the write, and
    // again after the read below.
    msg->WriteInt(0x5A, 1);
    EXPECT_EQ(Bytes(*msg).substr(5), c.field + "\x5A");
    EXPECT_EQ(msg->GetSize(), 6 + c.len);
    Rewind(*msg);
    EXPECT_EQ(msg->ReadStr(c.len), c.readBack);
    EXPECT_EQ(msg->ReadInt(1), 0x5A);
}

// "a\0b" is stored whole but read as "a", so a zero inside the text costs nothing in the buffer
// and only shortens the read. A width of 0 stores nothing and leaves the marker at position 5.
INSTANTIATE_TEST_SUITE_P(
    CMsg, StrFieldTest,
    ::testing::Values(StrCase{"abc", 5, std::string("abc\0\0", 5), "abc"},
                      StrCase{"abcdef", 3, "abc", "abc"}, StrCase{"xyz", 3, "xyz", "xyz"},
                      StrCase{"", 2, std::string(2, '\0'), ""},
                      StrCase{std::string("a\0b", 3), 3, std::string("a\0b", 3), "a"},
                      StrCase{"ignored", 0, "", ""}));

// A field filled to its last byte has no terminator, so ReadStr must stop at the width; otherwise
// the first read would run on into "def".
TEST(CMsg, ReadStrEndsAtTheFieldWithoutAZero) {
    Msg msg = FromBytes(std::string("\x00\x09\x01\x02\x00"
                                    "abcdef",
                                    11));
    EXPECT_EQ(msg->ReadStr(3), "abc");
    EXPECT_EQ(msg->ReadStr(3), "def");
}

TEST(CMsg, WriteStrWithoutDataSkipsTheField) {
    Msg msg = FromBytes(std::string("\x00\x08\x01\x02\x00"
                                    "ABCDE",
                                    10));
    // With no data the three bytes keep their old content, yet position and size both advance by
    // 3.
    msg->WriteStr(nullptr, 0, 3);
    msg->WriteInt(0x7E, 1);
    // The length field follows the position, not the size. The position goes 5, 8, 9, so the field
    // holds 9 - 2 = 7, although the size is 10 + 3 + 1 = 14. The two agree only while the position
    // stands at the end of the message, as it does when a message is built from its header.
    EXPECT_EQ(Bytes(*msg).substr(0, 10), std::string("\x00\x07\x01\x02\x00"
                                                     "ABC~E",
                                                     10));
    EXPECT_EQ(msg->GetSize(), 14u) << "the size grows by every write, as the position does";
}

TEST(CMsg, BytesPastTheSizeReadAsZero) {
    // The message ends at its header, so these reads start at the size. They give zeros and log
    // nothing as long as they stay inside the buffer.
    Msg msg = ByType(1, 2);
    EXPECT_EQ(msg->ReadInt(8), 0);
    EXPECT_EQ(msg->ReadStr(100), "");
    EXPECT_EQ(msg->ReadInt(4), 0);

    // A read may straddle the size: the one byte present becomes the high byte and the missing one
    // counts as 0, which gives 0xFF00.
    Msg received = FromBytes(std::string("\x00\x04\x01\x02\x00\xFF", 6));
    EXPECT_EQ(received->ReadInt(2), 0xFF00);
    EXPECT_EQ(received->ReadInt(8), 0);
}

// delta is applied at position 7; position is where the jump must end after clamping.
struct ReadJumpCase {
    int delta;
    int position;
};

class ReadJumpTest : public ::testing::TestWithParam<ReadJumpCase> {};

// A read jump stays within [5, size]: on a 20-byte message whose byte i is
// i + 1, the byte read after the jump tells the position (0 at the size).
TEST_P(ReadJumpTest, KeepsThePositionInTheMessage) {
    std::string wire;
    for (char i = 0; i < 20; ++i)
        wire += static_cast<char>(i + 1);
    Msg msg = FromBytes(wire);
    // Moves from 5 to 7, so that small backward jumps can be told from clamped ones: -2 lands on 5
    // exactly, -3 would give 4 and is held at 5.
    msg->ReadInt(2);
    msg->Jump(GetParam().delta, false);
    const int position = GetParam().position;
    EXPECT_EQ(msg->ReadInt(1), position < 20 ? position + 1 : 0);
    EXPECT_EQ(msg->GetSize(), 20u);
}

// The clamp at the size works up to a target of 8388607 (7 + 8388600). One more makes 8388608, or
// 2 to the power of 23, and from there the jump ends at 5 instead of 20; the INT_MAX case ends
// there too.
INSTANTIATE_TEST_SUITE_P(CMsg, ReadJumpTest,
                         ::testing::Values(ReadJumpCase{-10, 5}, ReadJumpCase{100, 20},
                                           ReadJumpCase{3, 10}, ReadJumpCase{-2, 5},
                                           ReadJumpCase{-3, 5}, ReadJumpCase{12, 19},
                                           ReadJumpCase{8388600, 20}, ReadJumpCase{8388601, 5},
                                           ReadJumpCase{INT_MAX, 5}, ReadJumpCase{INT_MIN, 5}));

TEST(CMsg, WriteJumpSetsTheSizeAndTheLengthField) {
    Msg msg = ByType(12, 3);
    msg->WriteInt(258, 2);
    msg->Jump(4, true);
    EXPECT_EQ(msg->GetSize(), 11u);
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x09\x0C\x03\x00\x01\x02\x00\x00\x00\x00", 11));
    // A backward write jump shortens the message: 11 - 6 leaves size 5, and the next write lands
    // on the first field.
    msg->Jump(-6, true);
    msg->WriteInt(0x33, 1);
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x04\x0C\x03\x00\x33", 6));
    // Grows the message over position 6, which still holds the 02 of the 258 written at the start.
    // Bytes cut off by a backward jump aren't cleared, so they come back here.
    msg->Jump(1, true);
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x05\x0C\x03\x00\x33\x02", 7))
        << "skipped bytes keep their value";
}

// One operation tried near the end of the buffer. The name becomes part of the test's name, so it
// must be unique and made of characters googletest accepts.
struct LimitCase {
    const char* name;
    // Gives the read result, 0 for writes and jumps (all bytes there are 0).
    std::function<long long(CMsg&)> op;
    // Empty when the operation is accepted.
    std::string refusal;
};

// A message built up to position and size 511,998: two bytes are left.
class BufferLimitTest : public ::testing::TestWithParam<LimitCase> {
protected:
    void SetUp() override {
        msg = ByType(1, 1);
        // A new message stands at position 5, and 5 + 512000 - 7 = 511998. A write jump is used
        // because it moves the size along with the position.
        msg->Jump(CMsg::kBufferSize - 7, true);
        ASSERT_EQ(msg->GetSize(), CMsg::kBufferSize - 2);
    }
    Msg msg;
};

// A refused operation only logs; the next byte still goes to position 511,998.
TEST_P(BufferLimitTest, RefusesWhatPassesTheBuffer) {
    const LimitCase& c = GetParam();
    const std::string before = Bytes(*msg);
    // Starts at a value no case returns, so the check for 0 also shows that op ran and set it.
    long long result = -1;
    EXPECT_EQ(LogOf([&] { result = c.op(*msg); }), c.refusal);
    EXPECT_EQ(result, 0);
    // Accepted operations have moved the position, and some the size, so the checks below hold for
    // refusals only.
    if (c.refusal.empty()) return;
    EXPECT_EQ(Bytes(*msg), before);
    // Comparing bytes can't show the position, so one more write does: it must land on 511998, as
    // if the refused call had never been made.
    msg->WriteInt(0x77, 1);
    EXPECT_EQ(msg->GetSize(), CMsg::kBufferSize - 1);
    EXPECT_EQ(msg->GetBytes()[CMsg::kBufferSize - 2], 0x77);
}

// The shared end of the refusal lines; each case puts the operation and its byte count in front.
const char kPassesAtTheEnd[] =
    " bytes at position 511998 (size 511998) pass the 512000-byte buffer\n";

INSTANTIATE_TEST_SUITE_P(
    CMsg, BufferLimitTest,
    ::testing::Values(
        LimitCase{"WriteIntToTheEnd",
                  [](CMsg& m) {
                      m.WriteInt(1, 2);
                      return 0LL;
                  },
                  ""},
        LimitCase{"WriteIntPastTheEnd",
                  [](CMsg& m) {
                      m.WriteInt(1, 4);
                      return 0LL;
                  },
                  std::string("[qvr]CMsg::WriteInt refused: 4") + kPassesAtTheEnd},
        LimitCase{"WriteStrToTheEnd",
                  [](CMsg& m) {
                      m.WriteStr("ab", 2);
                      return 0LL;
                  },
                  ""},
        LimitCase{"WriteStrPastTheEnd",
                  [](CMsg& m) {
                      m.WriteStr("abc", 3);
                      return 0LL;
                  },
                  std::string("[qvr]CMsg::WriteStr refused: 3") + kPassesAtTheEnd},
        LimitCase{"HugeWriteStr",
                  [](CMsg& m) {
                      // A width this large would fool a 32-bit sum: 511998 + 4294967295 wraps to
                      // 511997, which looks like it fits. The limit check must therefore not add
                      // the two in 32 bits.
                      m.WriteStr(nullptr, 0, UINT_MAX);
                      return 0LL;
                  },
                  std::string("[qvr]CMsg::WriteStr refused: 4294967295") + kPassesAtTheEnd},
        LimitCase{"ReadIntToTheEnd", [](CMsg& m) { return m.ReadInt(2); }, ""},
        LimitCase{"ReadIntPastTheEnd", [](CMsg& m) { return m.ReadInt(4); },
                  std::string("[qvr]CMsg::ReadInt refused: 4") + kPassesAtTheEnd},
        LimitCase{"ReadStrPastTheEnd",
                  [](CMsg& m) { return static_cast<long long>(m.ReadStr(3).size()); },
                  std::string("[qvr]CMsg::ReadStr refused: 3") + kPassesAtTheEnd},
        LimitCase{"JumpToTheEnd",
                  [](CMsg& m) {
                      // Position 512000, just behind the last byte, is still a valid place to
                      // stand; 512001 in the next case is not.
                      m.Jump(2, true);
                      return 0LL;
                  },
                  ""},
        LimitCase{"JumpPastTheEnd",
                  [](CMsg& m) {
                      m.Jump(3, true);
                      return 0LL;
                  },
                  "[qvr]CMsg::Jump refused: position 512001 is outside the 512000-byte buffer\n"},
        LimitCase{"JumpBeforeTheStart",
                  [](CMsg& m) {
                      // 511998 - 511999 = -1. Write jumps out of range are refused, whereas read
                      // jumps are clamped.
                      m.Jump(-511999, true);
                      return 0LL;
                  },
                  "[qvr]CMsg::Jump refused: position -1 is outside the 512000-byte buffer\n"},
        LimitCase{"WriteIntOfWidthZero",
                  [](CMsg& m) {
                      m.WriteInt(1, 0);
                      return 0LL;
                  },
                  "[qvr]CMsg::WriteInt refused: width 0 is not 1 to 8\n"},
        LimitCase{"ReadIntOfWidthNine", [](CMsg& m) { return m.ReadInt(9); },
                  "[qvr]CMsg::ReadInt refused: width 9 is not 1 to 8\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads near the end of a full message of 0xAB bytes.
TEST(CMsg, ReadsAtTheEndOfAFullMessage) {
    Msg msg = FromBytes(std::string(CMsg::kBufferSize, '\xAB'));
    // From 5 to 511998, leaving two bytes to read.
    msg->Jump(CMsg::kBufferSize - 7, false);
    // Starts non-empty, so that an empty text afterwards must come from the refused ReadStr.
    std::string text = "-";
    EXPECT_EQ(LogOf([&] { text = msg->ReadStr(3); }),
              "[qvr]CMsg::ReadStr refused: 3 bytes at position 511998 (size 512000) pass the "
              "512000-byte buffer\n");
    EXPECT_EQ(text, "");
    // The refused read of 3 didn't use up the two bytes that were there, so they can still be
    // read; this brings the position to 512000.
    EXPECT_EQ(msg->ReadInt(2), 0xABAB);
    EXPECT_EQ(LogOf([&] { msg->WriteInt(0, 1); }),
              "[qvr]CMsg::WriteInt refused: 1 bytes at position 512000 (size 512000) pass the "
              "512000-byte buffer\n");
    EXPECT_EQ(msg->GetSize(), CMsg::kBufferSize);
}

TEST(CMsg, CreateMsgRefusesMoreThanTheBuffer) {
    const std::string bytes(CMsg::kBufferSize + 1, 'x');
    CMsg* msg = nullptr;
    EXPECT_EQ(LogOf([&] { msg = CMsg::CreateMsg(bytes.data(), CMsg::kBufferSize + 1); }),
              "[qvr]CMsg::CreateMsg refused: 512001 bytes pass the 512000-byte buffer\n");
    EXPECT_EQ(msg, nullptr);
    // Dropping one character leaves exactly 512,000 bytes, the largest message accepted.
    EXPECT_EQ(FromBytes(bytes.substr(1))->GetSize(), CMsg::kBufferSize);
}

// A retained message outlives Release(): only the creator's reference goes.
TEST(CMsg, ReleaseDropsTheCreatorsReference) {
    // A raw pointer, because the references are counted by hand: retain() adds one, Release()
    // drops the creator's, and the last release() gives up the remaining one.
    CMsg* msg = CMsg::CreateMsgByType(1, 1);
    msg->retain();
    msg->Release();
    EXPECT_EQ(msg->getReferenceCount(), 1u);
    EXPECT_EQ(msg->GetMode(), 1);
    msg->release();
}

// pack makes the stream and contentLength is the size after inflating, not the size of the stream.
struct UnzipCase {
    const char* name;
    std::string (*pack)(const std::string&);
    size_t contentLength;
};

class UnzipTest : public ::testing::TestWithParam<UnzipCase> {};

// A compressed message (bytes 2-3 are 0x78 0x9C, the stream from offset 4)
// inflates in place; the header and the position stay.
TEST_P(UnzipTest, InflatesFromTheOffsetInPlace) {
    std::string content;
    // Running squares give content that varies along its length, so a misplaced or repeated piece
    // would show up in the comparison.
    for (size_t i = 0; content.size() < GetParam().contentLength; ++i)
        content += std::to_string(i * i) + ",";
    content.resize(GetParam().contentLength);
    Msg msg = FromBytes(std::string("\x00\x00\x78\x9C", 4) + GetParam().pack(content));
    ASSERT_TRUE(msg->needunzip());
    const std::string log = LogOf([&] { msg->unzip(4); });
    EXPECT_EQ(log, "");
    EXPECT_EQ(msg->GetSize(), 4 + content.size());
    // The length field keeps its 00 00: unzip changes the size but doesn't rewrite the header.
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x00\x78\x9C", 4) + content);
    // The position is still 5, one byte into the content that starts at offset 4. This needs
    // content of at least two bytes, which the shortest case just has.
    EXPECT_EQ(msg->ReadInt(1), static_cast<unsigned char>(content[1]));
    msg->Jump(static_cast<int>(CMsg::kBufferSize), false);
    // The read needs 8 bytes of room in the buffer. The largest case ends at size 512000, where it
    // would be refused rather than show what lies past the size.
    if (msg->GetSize() <= CMsg::kBufferSize - 8) {
        EXPECT_EQ(msg->ReadInt(8), 0) << "no stream bytes show past the new size";
    }
}

// With two bytes of content the stream is longer than what it inflates to, so its tail would stay
// behind if it weren't cleared. The last case fills the buffer exactly: 4 + 511996 = 512000.
INSTANTIATE_TEST_SUITE_P(
    CMsg, UnzipTest,
    ::testing::Values(UnzipCase{"Zlib", ZlibCompress, 3000}, UnzipCase{"GZip", GZipCompress, 3000},
                      UnzipCase{"ShorterThanTheStream", ZlibCompress, 2},
                      UnzipCase{"NearlyTheWholeBuffer", GZipCompress, CMsg::kBufferSize - 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CMsg, UnzipOfACorruptStreamCutsTheMessageAtTheOffset) {
    std::string stream = ZlibCompress(std::string(1000, 'q'));
    stream[stream.size() / 2] ^= 0x5A;
    // The last byte belongs to the Adler-32 checksum that closes a zlib stream, so the check value
    // is damaged as well as the data.
    stream.back() ^= 0x5A;
    Msg msg = FromBytes(std::string("\x00\x00\x78\x9C", 4) + stream);
    EXPECT_EQ(LogOf([&] { msg->unzip(4); }),
              "MyZipUtils: inflate failed: incorrect compressed data\n");
    // A corrupt stream changes the message, unlike the refusals in the next test: the stream is
    // dropped and the size falls to the offset, here below the five-byte header.
    EXPECT_EQ(Bytes(*msg), std::string("\x00\x00\x78\x9C", 4));
    EXPECT_EQ(msg->ReadInt(8), 0);
}

TEST(CMsg, UnzipRefusesWhatLeavesTheBuffer) {
    const std::string wire =
        std::string("\x00\x00\x01\x02\x01", 5) + ZlibCompress(std::string(CMsg::kBufferSize, 'z'));
    Msg msg = FromBytes(wire);
    // The content would fill the whole buffer, but from offset 5 there is room for only 511995
    // bytes. The last case lies one past the size; an offset equal to the size gets as far as the
    // inflater, as unzip(0) on an empty message shows.
    const struct {
        int offset;
        std::string refusal;
    } cases[] = {
        {5, "[qvr]CMsg::unzip refused: more than 511995 inflated bytes at offset 5 pass the "
            "512000-byte buffer\n"},
        {-1, "[qvr]CMsg::unzip refused: offset -1 is outside the message of " +
                 std::to_string(wire.size()) + " bytes\n"},
        {static_cast<int>(wire.size()) + 1,
         "[qvr]CMsg::unzip refused: offset " + std::to_string(wire.size() + 1) +
             " is outside the message of " + std::to_string(wire.size()) + " bytes\n"},
    };
    // The cases share one message, which works only because each refusal leaves it as it was.
    for (const auto& c : cases) {
        EXPECT_EQ(LogOf([&] { msg->unzip(c.offset); }), c.refusal);
        EXPECT_EQ(Bytes(*msg), wire) << c.offset;
    }
}

// A few kilobytes of stream that would inflate to 32 MiB cost what the
// message can hold, not what the stream would give: inflating stops one byte
// past the room, and the message stays as it came.
TEST(CMsg, UnzipOfABombStopsAtTheBuffer) {
    const std::string bomb = ZlibCompress(std::string(32u << 20, '\0'));
    const std::string wire = std::string("\x00\x00\x78\x9C", 4) + bomb;
    ASSERT_LT(wire.size(), 65537u) << "fits one game message";
    const unsigned int room = CMsg::kBufferSize - 4;
    // Called directly because its result tells how many bytes were produced, which the message's
    // log line doesn't.
    MessageInflate::Result result =
        MessageInflate::Inflate(reinterpret_cast<const unsigned char*>(bomb.data()),
                                static_cast<unsigned>(bomb.size()), room);
    EXPECT_EQ(result.status, MessageInflate::Status::TooLarge);
    // The one extra byte is what tells content that fits exactly from content that goes on: 511997
    // bytes against a room of 511996.
    EXPECT_EQ(result.produced, room + 1ul);

    Msg msg = FromBytes(wire);
    EXPECT_EQ(LogOf([&] { msg->unzip(4); }),
              "[qvr]CMsg::unzip refused: more than 511996 inflated bytes at offset 4 pass the "
              "512000-byte buffer\n");
    EXPECT_EQ(Bytes(*msg), wire);
}

// produced is the count the inflater reports, which for a stream that is too large is limit + 1
// even though no bytes are handed back.
struct InflateCase {
    const char* name;
    std::string stream;
    unsigned int limit;
    MessageInflate::Status status;
    unsigned long produced;
};

class MessageInflateTest : public ::testing::TestWithParam<InflateCase> {};

// Inflating never produces more than one byte past the limit, whatever the
// stream would give; the bytes come back only for a whole stream.
TEST_P(MessageInflateTest, StopsOnePastTheLimit) {
    const InflateCase& c = GetParam();
    MessageInflate::Result result =
        MessageInflate::Inflate(reinterpret_cast<const unsigned char*>(c.stream.data()),
                                static_cast<unsigned int>(c.stream.size()), c.limit);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.produced, c.produced);
    EXPECT_EQ(result.bytes != nullptr, c.status == MessageInflate::Status::Inflated);
    // Empty content counts as a whole stream: the pointer is set and the count is 0, so callers
    // must tell success by status or pointer, not by the count.
    if (result.bytes) {
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(result.bytes.get()), result.produced),
                  std::string(c.produced, 'i'));
    }
}

using Status = MessageInflate::Status;

// HeaderOnly keeps just the two-byte zlib header, so the stream ends before any data. A stream
// made with a preset dictionary can't be inflated without it and is reported as Corrupt, like a
// missing stream.
INSTANTIATE_TEST_SUITE_P(
    CMsg, MessageInflateTest,
    ::testing::Values(InflateCase{"FitsExactly", ZlibCompress(std::string(1000, 'i')), 1000,
                                  Status::Inflated, 1000},
                      InflateCase{"GZipWithRoomLeft", GZipCompress(std::string(10, 'i')), 1000,
                                  Status::Inflated, 10},
                      InflateCase{"EmptyContent", ZlibCompress(""), 0, Status::Inflated, 0},
                      InflateCase{"OneByteOver", ZlibCompress(std::string(1001, 'i')), 1000,
                                  Status::TooLarge, 1001},
                      InflateCase{"HeaderOnly", ZlibCompress(std::string(1000, 'i')).substr(0, 2),
                                  1000, Status::Corrupt, 0},
                      InflateCase{"NeedsADictionary",
                                  mobrel_test::Deflate("iiii", mobrel_test::StreamFormat::Zlib,
                                                       "dictionary"),
                                  1000, Status::Corrupt, 0},
                      InflateCase{"NoStream", "", 1000, Status::Corrupt, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
