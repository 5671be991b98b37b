/*
 * Checks that MyZipUtils inflates zlib and gzip data from memory and gzip files from disk. The
 * memory functions take a hint for the first buffer size and come in two forms, one returning a
 * zlib status and one returning the length. Inputs are generated by Content, packed by Deflate and
 * compared after a round trip. On success the caller owns the output buffer and must free it,
 * which Taken does; on failure the tests expect a null buffer and, where a log is captured, one
 * line per failed call.
 */
#include "Classes/MyZipUtils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZlibStreams.h"

namespace {

using mobrel_test::CapturedOutput;

using mobrel_test::Deflate;
using Format = mobrel_test::StreamFormat;

// Compressible but not trivial content of the given length.
std::string Content(size_t length) {
    std::string text;
    for (size_t line = 0; text.size() < length; ++line)
        text += "line " + std::to_string(line * 7919 % 10007) + "\n";
    // The loop stops at or past the wanted length, so the text is cut to fit and may end in the
    // middle of a line.
    text.resize(length);
    return text;
}

// The pointer refers to the string's own storage, so the string must outlive its use and stay
// unchanged.
const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// What op writes to the engine log.
std::string LogOf(const std::function<void()>& op) {
    CapturedOutput out(1);
    op();
    return out.text();
}

// Copies the bytes and then releases the buffer with free, so call it once per buffer and do not
// touch the buffer afterwards. The length is needed because the data is not treated as
// zero-terminated.
std::string Taken(unsigned char* buffer, size_t length) {
    std::string text(reinterpret_cast<char*>(buffer), length);
    free(buffer);
    return text;
}

struct InflateCase {
    const char* name;
    Format format;
    size_t contentLength;
    unsigned int hint;
};

class InflateTest : public ::testing::TestWithParam<InflateCase> {};

// Both stream formats inflate completely, whatever the first buffer size.
TEST_P(InflateTest, GivesTheWholeContent) {
    const InflateCase& c = GetParam();
    const std::string content = Content(c.contentLength);
    const std::string packed = Deflate(content, c.format);
    unsigned char* out = nullptr;
    unsigned int length = 0;
    ASSERT_EQ(
        MyZipUtils::ccInflateMemoryWithHint(Bytes(packed), packed.size(), &out, &length, c.hint),
        Z_OK);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Taken(out, length), content);

    // The second form returns the length itself in place of a status. The pointer is cleared first
    // so that the buffer freed above cannot pass for a new one.
    out = nullptr;
    length = MyZipUtils::ccInflateMemoryWithHint(Bytes(packed), packed.size(), &out, c.hint);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Taken(out, length), content);
}

// The hints lie above, at and far below the content length. With a hint of 1 the buffer has to
// grow to 100000 bytes, and a hint of 0 checks that growth does not depend on multiplying the
// starting size. Empty content must still give a buffer that is not null.
const InflateCase kInflateCases[] = {
    {"ZlibFitsTheHint", Format::Zlib, 1000, 4096},
    {"GZipFitsTheHint", Format::GZip, 1000, 4096},
    {"ZlibExactlyTheHint", Format::Zlib, 4096, 4096},
    {"ZlibGrowsPastTheHint", Format::Zlib, 100000, 16},
    {"GZipGrowsPastTheHint", Format::GZip, 100000, 1},
    {"ZeroHintStillGrows", Format::Zlib, 3000, 0},
    {"EmptyZlibContent", Format::Zlib, 0, 64},
    {"EmptyGZipContent", Format::GZip, 0, 64},
};
INSTANTIATE_TEST_SUITE_P(MyZipUtils, InflateTest, ::testing::ValuesIn(kInflateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// More than the 5 MiB default first buffer comes back complete.
TEST(MyZipUtils, DefaultHintGrowsForLargerContent) {
    // Going 12345 bytes beyond the default hint forces at least one growth without a hint from the
    // caller.
    const std::string content = Content(MyZipUtils::kDefaultHint + 12345);
    const std::string packed = Deflate(content, Format::GZip);
    unsigned char* out = nullptr;
    unsigned int length = MyZipUtils::ccInflateMemory(Bytes(packed), packed.size(), &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Taken(out, length), content);
}

struct BadStreamCase {
    const char* name;
    // Holds a function instead of the bytes, so each stream is built when its test runs and not
    // while the parameter table is initialised.
    std::function<std::string()> stream;
};

class BadStreamTest : public ::testing::TestWithParam<BadStreamCase> {};

// Bad input ends with the data-error status (never an endless growth), and
// the length form logs it and gives 0 with no buffer.
TEST_P(BadStreamTest, IsIncorrectCompressedData) {
    const std::string packed = GetParam().stream();
    unsigned char* out = nullptr;
    // 99 is a marker: the status form must leave the length alone when it fails.
    unsigned int length = 99;
    EXPECT_EQ(MyZipUtils::ccInflateMemoryWithHint(Bytes(packed), packed.size(), &out, &length, 16),
              Z_DATA_ERROR);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(length, 99u);

    // Starts from a pointer that is not null, so the check below proves that the function clears
    // it on failure.
    out = reinterpret_cast<unsigned char*>(&length);
    EXPECT_EQ(LogOf([&] {
                  length =
                      MyZipUtils::ccInflateMemoryWithHint(Bytes(packed), packed.size(), &out, 16);
              }),
              "MyZipUtils: inflate failed: incorrect compressed data\n");
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(out, nullptr);
}

const BadStreamCase kBadStreams[] = {
    {"Empty", [] { return std::string(); }},
    {"PlainText", [] { return std::string("hello, not a stream"); }},
    {"TruncatedZlib", [] { return Deflate(Content(50000), Format::Zlib).substr(0, 200); }},
    {"TruncatedGZip", [] { return Deflate(Content(50000), Format::GZip).substr(0, 200); }},
    {"ZlibWithoutItsChecksum",
     [] {
         // A zlib stream ends with a four-byte checksum. Without it the content is complete but
         // the stream never reaches its end, which must count as an error.
         std::string packed = Deflate(Content(100), Format::Zlib);
         return packed.substr(0, packed.size() - 4);
     }},
    {"CorruptChecksum",
     [] {
         std::string packed = Deflate(Content(100), Format::Zlib);
         // Flips bits in the last checksum byte only, so the compressed data still inflates and
         // just the final comparison can fail.
         packed.back() ^= 0x55;
         return packed;
     }},
    {"NeedsADictionary", [] { return Deflate(Content(100), Format::Zlib, "line 1 line 2"); }},
};
INSTANTIATE_TEST_SUITE_P(MyZipUtils, BadStreamTest, ::testing::ValuesIn(kBadStreams),
                         [](const auto& info) { return std::string(info.param.name); });

class GZipFileTest : public ::testing::TestWithParam<size_t> {
protected:
    mobrel_test::TempDir dir;
};

// Sizes around the first 512 KiB chunk and past the second, 1 MiB one.
TEST_P(GZipFileTest, ReadsTheWholeFile) {
    const std::string content = Content(GetParam());
    const std::string path = dir.file("data.gz");
    mobrel_test::writeFile(path, Deflate(content, Format::GZip));
    unsigned char* out = nullptr;
    int length = MyZipUtils::ccInflateGZipFile(path.c_str(), &out);
    // This stops the test on a wrong length, before Taken would read that many bytes from the
    // buffer.
    ASSERT_EQ(length, static_cast<int>(content.size()));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(Taken(out, length), content);
}

// 524288 is 512 * 1024, so the values around it end one byte before, at and one byte after the
// first chunk. 2000000 exceeds the first two chunks together, which hold 1572864 bytes.
INSTANTIATE_TEST_SUITE_P(MyZipUtils, GZipFileTest,
                         ::testing::Values(0, 100, 524287, 524288, 524289, 2000000));

TEST(MyZipUtils, GZipFileThatCannotBeOpenedGivesMinusOne) {
    mobrel_test::TempDir dir;
    const std::string path = dir.file("missing.gz");
    // An arbitrary address that is not null, used only to show that a failed open resets the
    // output pointer.
    unsigned char* out = reinterpret_cast<unsigned char*>(&dir);
    int missing = 0;
    int null = 0;
    EXPECT_EQ(LogOf([&] {
                  missing = MyZipUtils::ccInflateGZipFile(path.c_str(), &out);
                  // A null path is reported like a file that cannot be opened, with "(null)" in
                  // place of the name.
                  null = MyZipUtils::ccInflateGZipFile(nullptr, &out);
              }),
              "MyZipUtils: cannot open gzip file " + path +
                  "\nMyZipUtils: cannot open gzip file (null)\n");
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(null, -1);
    EXPECT_EQ(out, nullptr);
}

TEST(MyZipUtils, CorruptGZipFileGivesMinusOne) {
    mobrel_test::TempDir dir;
    const std::string path = dir.file("bad.gz");
    std::string packed = Deflate(Content(50000), Format::GZip);
    // A gzip header without optional fields takes 10 bytes, so overwriting from byte 20 leaves it
    // intact and damages the compressed data behind it. The file opens normally and the failure
    // comes while reading.
    for (size_t i = 20; i < 60; ++i)
        packed[i] = static_cast<char>(0xFF);
    mobrel_test::writeFile(path, packed);
    unsigned char* out = reinterpret_cast<unsigned char*>(&dir);
    int length = 0;
    const std::string log =
        LogOf([&] { length = MyZipUtils::ccInflateGZipFile(path.c_str(), &out); });
    EXPECT_EQ(log, "MyZipUtils: cannot read gzip file " + path + "\n");
    EXPECT_EQ(length, -1);
    EXPECT_EQ(out, nullptr);
}

// zlib reports a cut gzip file only when it is closed: what could be read
// is returned, and the close is logged.
TEST(MyZipUtils, TruncatedGZipFileGivesItsReadablePartAndLogsTheClose) {
    mobrel_test::TempDir dir;
    const std::string path = dir.file("cut.gz");
    const std::string content = Content(50000);
    // Keeps the first 300 bytes, so the stream breaks off before its end and its trailer is gone.
    mobrel_test::writeFile(path, Deflate(content, Format::GZip).substr(0, 300));
    unsigned char* out = nullptr;
    int length = -1;
    const std::string log =
        LogOf([&] { length = MyZipUtils::ccInflateGZipFile(path.c_str(), &out); });
    EXPECT_EQ(log, "MyZipUtils: cannot close gzip file " + path + "\n");
    ASSERT_GE(length, 0);
    ASSERT_NE(out, nullptr);
    const std::string read = Taken(out, length);
    // How much can be read depends on the compressed data, so no exact length is expected: the
    // result must be a true prefix and shorter than the full content.
    EXPECT_EQ(read, content.substr(0, read.size()));
    EXPECT_LT(read.size(), content.size());
}

} // namespace
