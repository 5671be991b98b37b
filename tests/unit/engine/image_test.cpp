/*
 * Tests that Image decodes PNGs, refuses bad ones with a log line, saves them again, checks raw
 * pixel sizes and premultiplies alpha. The expected results do not come from Image itself: a
 * Python script, run through a shell pipe, writes the files that Image must decode and reads back
 * the files that Image saved. Tables of cases drive most tests, with small lambdas giving the
 * samples that go into a file and the colour that must come out. Damaged files are made by
 * changing bytes of one valid file or by building chunks by hand. The replaced global operator new
 * records the largest request, but only while a test has tracking switched on.
 */
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/EngineLogLines.h"
#include "tests/support/TempDir.h"

// The largest single allocation through operator new while tracking is on:
// proof that a hostile header is refused before its pixels are allocated.
namespace {
bool g_trackAllocations = false;
size_t g_largestAllocation = 0;
} // namespace

// A replacement pair: GCC cannot see that this new and delete belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    if (g_trackAllocations && size > g_largestAllocation) g_largestAllocation = size;
    // malloc(0) may return null, which would look like exhausted memory here, so a request for
    // zero bytes becomes one byte.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
// Blocks come from malloc above, so both the plain and the sized delete must hand them to free.
// The default array forms end up in these functions too.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace {

using eng::Color4B;
using eng::Image;
using mobrel_test::CapturedOutput;
using mobrel_test::TempDir;

// Inside single quotes the shell leaves every character alone except the quote itself, so each
// quote closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs tests/support/png_write.py with the arguments; its standard output,
// or "failed: ..." when it exits with an error.
std::string runPngScript(const std::vector<std::string>& args) {
    std::string command = shellQuoted(MOBREL_PYTHON) + " " + shellQuoted(MOBREL_PNG_WRITE);
    for (const std::string& arg : args)
        command += " " + shellQuoted(arg);
    // Error output joins the same pipe, so a Python traceback shows up in the failed assertion. It
    // also means that an empty result proves the script printed nothing on either stream.
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "failed: popen";
    std::string output;
    char buffer[4096];
    size_t got;
    // Reads to the end of the output before pclose, so that the script is not cut off while it
    // still has something to write.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    // The wait status is nonzero for a failing exit code, for death by a signal and for an error
    // of pclose itself.
    int status = pclose(pipe);
    return status == 0 ? output : "failed: " + output;
}

using mobrel_test::expectOneLine;
using mobrel_test::logOf;

// Rows are taken as tightly packed, with 3 or 4 bytes per pixel: in a 3 pixel wide RGB image,
// pixel (1, 1) starts at byte (1 * 3 + 1) * 3 = 12. Nothing checks the range, so callers assert
// the image's size first. Without an alpha channel the result is opaque.
Color4B pixelAt(const Image& image, int x, int y) {
    size_t channels = image.hasAlpha() ? 4 : 3;
    const uint8_t* p = image.getData() + (static_cast<size_t>(y) * image.getWidth() + x) * channels;
    return {p[0], p[1], p[2], image.hasAlpha() ? p[3] : uint8_t{255}};
}

// Colours are compared as text, so that a failure prints readable channel numbers.
std::string describe(Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// One file written by the independent writer: its samples per pixel, and
// the colour the decoder must make of each pixel.
struct PngCase {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    int width;
    int height;
    // Raw sample values at the file's own bit depth, in channel order: 0 to 1 for 1 bit, up to
    // 65535 for 16 bits.
    std::function<std::vector<int>(int x, int y)> samples;
    Image::Format format;
    std::function<Color4B(int x, int y)> expected;
    // Hex text of the chunk's data; empty means that the chunk is not requested. Both stand last
    // with defaults so that most cases can leave them out.
    std::string plte = "";
    std::string trns = "";
};

// The tables use x up to 2 and y up to 1, which gives at most 130 and a different value for each
// pixel. Larger images would wrap past 255.
uint8_t level(int x, int y) { return static_cast<uint8_t>(30 * x + 70 * y); }

Color4B grey(uint8_t v, uint8_t a = 255) { return {v, v, v, a}; }

const Color4B kPalette[] = {
    {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 99, 199, 255}};
// The same four colours as kPalette, as RGB bytes without alpha: 0963c7 is 9, 99, 199. The two
// must be changed together.
const char* kPaletteHex = "ff000000ff000000ff0963c7";
// Stays within 0 to 3, so it fits both the four palette entries and a 2-bit sample. Each row
// starts two entries further on: 0 1 2 3 0, then 2 3 0 1 2.
int paletteIndex(int x, int y) { return (x + 2 * y) % 4; }

// Low depths must be stretched to the full range: a 4-bit sample is multiplied by 17, so 7 becomes
// 119 and 15 becomes 255, and a 1-bit sample becomes 0 or 255.
const PngCase kPngCases[] = {
    {"gray 8-bit", 0, 8, false, 3, 2, [](int x, int y) { return std::vector<int>{level(x, y)}; },
     Image::Format::RGB8, [](int x, int y) { return grey(level(x, y)); }},
    {"gray 1-bit, rows not ending on a byte", 0, 1, false, 5, 3,
     [](int x, int y) { return std::vector<int>{(x + y) % 2}; }, Image::Format::RGB8,
     [](int x, int y) { return grey((x + y) % 2 ? 255 : 0); }},
    {"gray 4-bit", 0, 4, false, 3, 2, [](int x, int y) { return std::vector<int>{x + 5 * y}; },
     Image::Format::RGB8,
     [](int x, int y) { return grey(static_cast<uint8_t>(17 * (x + 5 * y))); }},
    {"gray 16-bit", 0, 16, false, 3, 2,
     [](int x, int y) { return std::vector<int>{257 * level(x, y)}; }, Image::Format::RGB8,
     [](int x, int y) { return grey(level(x, y)); }},
    {"gray + alpha 8-bit", 4, 8, false, 3, 2,
     [](int x, int y) {
         return std::vector<int>{level(x, y), 255 - 40 * x};
     },
     Image::Format::RGBA8,
     [](int x, int y) { return grey(level(x, y), static_cast<uint8_t>(255 - 40 * x)); }},
    {"gray + alpha 16-bit", 4, 16, false, 2, 2,
     [](int x, int y) {
         // Multiplying by 257 puts the same byte in both halves of a 16-bit sample: 100 becomes
         // 25700, or 0x6464. Keeping the high byte and scaling with rounding both give 100 back,
         // so the case does not depend on which one the decoder uses.
         return std::vector<int>{257 * level(x, y), 257 * (100 + x)};
     },
     Image::Format::RGBA8,
     [](int x, int y) { return grey(level(x, y), static_cast<uint8_t>(100 + x)); }},
    {"RGB 8-bit", 2, 8, false, 3, 2,
     [](int x, int y) {
         // The channels change differently with x and y, so swapped channels or swapped axes would
         // show.
         return std::vector<int>{level(x, y), 10 * x, 200 - 50 * y};
     },
     Image::Format::RGB8,
     [](int x, int y) {
         return Color4B(level(x, y), static_cast<uint8_t>(10 * x),
                        static_cast<uint8_t>(200 - 50 * y), 255);
     }},
    {"RGB 16-bit", 2, 16, false, 2, 2,
     [](int x, int y) {
         return std::vector<int>{257 * level(x, y), 257 * 7, 65535};
     },
     Image::Format::RGB8, [](int x, int y) { return Color4B(level(x, y), 7, 255, 255); }},
    {"RGBA 8-bit", 6, 8, false, 3, 2,
     [](int x, int y) {
         return std::vector<int>{level(x, y), 1, 2, 60 * x + 10 * y};
     },
     Image::Format::RGBA8,
     [](int x, int y) {
         return Color4B(level(x, y), 1, 2, static_cast<uint8_t>(60 * x + 10 * y));
     }},
    {"RGBA 16-bit", 6, 16, false, 2, 2,
     [](int x, int y) {
         // The constants 0 and 65535 pin both ends of the 16-bit range, which must become 0 and
         // 255.
         return std::vector<int>{257 * level(x, y), 0, 65535, 257 * (20 + y)};
     },
     Image::Format::RGBA8,
     [](int x, int y) { return Color4B(level(x, y), 0, 255, static_cast<uint8_t>(20 + y)); }},
    {"palette 8-bit", 3, 8, false, 3, 2,
     [](int x, int y) { return std::vector<int>{paletteIndex(x, y)}; }, Image::Format::RGB8,
     [](int x, int y) { return kPalette[paletteIndex(x, y)]; }, kPaletteHex},
    {"palette 2-bit with tRNS", 3, 2, false, 5, 2,
     [](int x, int y) { return std::vector<int>{paletteIndex(x, y)}; }, Image::Format::RGBA8,
     [](int x, int y) {
         // tRNS gives the first two entries alpha 0 and 128, the others stay opaque.
         Color4B c = kPalette[paletteIndex(x, y)];
         c.a = paletteIndex(x, y) == 0 ? 0 : paletteIndex(x, y) == 1 ? 128 : 255;
         return c;
     },
     kPaletteHex, "0080"},
    {"gray 8-bit with a tRNS key", 0, 8, false, 3, 2,
     [](int x, int y) { return std::vector<int>{level(x, y)}; }, Image::Format::RGBA8,
     [](int x, int y) { return grey(level(x, y), level(x, y) == 70 ? 0 : 255); }, "", "0046"},
    {"RGB 8-bit with a tRNS key", 2, 8, false, 2, 2,
     [](int x, int y) {
         // The key 000100000005 holds three 16-bit samples, 1, 0 and 5, which only pixel (1, 0)
         // has. The gray case before it works alike with one sample: 0046 is 70, the level of
         // pixel (0, 1).
         return std::vector<int>{x, y, 5};
     },
     Image::Format::RGBA8,
     [](int x, int y) {
         // A pixel that matches the key loses only its alpha; its colour must still come through.
         return Color4B(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 5,
                        x == 1 && y == 0 ? 0 : 255);
     },
     "", "000100000005"},
    {"RGB 8-bit interlaced", 2, 8, true, 9, 11,
     [](int x, int y) {
         // PNG interlacing works in blocks of 8x8 pixels. At 9x11 the image runs past one block
         // both ways, so the passes also meet partial blocks, and every pixel has its own colour,
         // so a misplaced one is noticed.
         return std::vector<int>{20 * x, 20 * y, 3 * x + y};
     },
     Image::Format::RGB8,
     [](int x, int y) {
         return Color4B(static_cast<uint8_t>(20 * x), static_cast<uint8_t>(20 * y),
                        static_cast<uint8_t>(3 * x + y), 255);
     }},
    {"palette 4-bit interlaced", 3, 4, true, 10, 9,
     [](int x, int y) { return std::vector<int>{paletteIndex(x, y)}; }, Image::Format::RGB8,
     [](int x, int y) { return kPalette[paletteIndex(x, y)]; }, kPaletteHex},
};

// The writer's arguments for one case, into path.
std::vector<std::string> writeArgs(const PngCase& test, const std::string& path) {
    // All samples go into one comma-separated list, row by row from the top, with the channels of
    // a pixel next to each other.
    std::string samples;
    for (int y = 0; y < test.height; ++y)
        for (int x = 0; x < test.width; ++x)
            for (int sample : test.samples(x, y))
                samples += (samples.empty() ? "" : ",") + std::to_string(sample);
    // These arguments are positional, so their order is fixed; the optional chunk flags follow
    // them.
    std::vector<std::string> args{"write",
                                  path,
                                  std::to_string(test.width),
                                  std::to_string(test.height),
                                  std::to_string(test.colorType),
                                  std::to_string(test.bitDepth),
                                  test.interlaced ? "1" : "0",
                                  samples};
    if (!test.plte.empty()) args.insert(args.end(), {"--plte", test.plte});
    if (!test.trns.empty()) args.insert(args.end(), {"--trns", test.trns});
    return args;
}

// Every colour type, depth, transparency form and interlacing becomes 8-bit
// RGB or RGBA, rows top to bottom, each pixel what the file says.
TEST(ImageTest, DecodesEveryColourTypeFromAnIndependentWriter) {
    TempDir dir;
    std::vector<std::string> args;
    int index = 0;
    for (const PngCase& test : kPngCases) {
        std::vector<std::string> one = writeArgs(test, dir.file(std::to_string(index++) + ".png"));
        // A lone "+" separates jobs, so one Python run writes the files of all cases instead of
        // one process per case.
        if (!args.empty()) args.push_back("+");
        args.insert(args.end(), one.begin(), one.end());
    }
    ASSERT_EQ(runPngScript(args), "");
    // Starts again at 0 so that each case reads the file that was written under its own number.
    index = 0;
    for (const PngCase& test : kPngCases) {
        Image image;
        ASSERT_TRUE(image.initWithImageFile(dir.file(std::to_string(index++) + ".png")))
            << test.name;
        // The size is asserted before the pixel loop because pixelAt would read outside the data
        // of a smaller image.
        ASSERT_EQ(image.getWidth(), test.width) << test.name;
        ASSERT_EQ(image.getHeight(), test.height) << test.name;
        EXPECT_EQ(image.getFormat(), test.format) << test.name;
        EXPECT_FALSE(image.isPremultiplied()) << test.name;
        for (int y = 0; y < test.height; ++y)
            for (int x = 0; x < test.width; ++x)
                EXPECT_EQ(describe(pixelAt(image, x, y)), describe(test.expected(x, y)))
                    << test.name << " at " << x << "," << y;
    }
}

// A relative name is found through the search paths, like every asset.
TEST(ImageTest, FindsFilesThroughTheSearchPaths) {
    TempDir dir;
    ASSERT_EQ(runPngScript(writeArgs(kPngCases[0], dir.file("case.png"))), "");
    // The first directory does not exist, so the lookup has to carry on to the second one.
    eng::FileUtils::getInstance()->setSearchPaths({"/nonexistent-mobrel-dir", dir.path()});
    Image image;
    EXPECT_TRUE(image.initWithImageFile("case.png"));
    EXPECT_EQ(image.getWidth(), 3);
    // The search paths live in a shared instance; dropping it keeps the temporary directory out of
    // later tests.
    eng::FileUtils::destroyInstance();
}

// Builds one chunk: big-endian data length, type, data, CRC. The length counts the data alone
// while the CRC covers type and data, so an empty IEND has length 0 but still a CRC over its name.
std::string pngChunk(const std::string& type, const std::string& data) {
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    std::string body = type + data;
    uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return be32(static_cast<uint32_t>(data.size())) + body + be32(static_cast<uint32_t>(crc));
}

const std::string kSignature = "\x89PNG\r\n\x1a\n";

// A well-formed header of the given size followed by a tiny image stream:
// all a hostile file needs to ask for a huge allocation.
std::string headerOnlyPng(uint32_t width, uint32_t height) {
    // The 13 header bytes: width and height in big-endian order, then bit depth 8, colour type 6
    // (RGBA) and zeros for compression, filter and interlacing.
    std::string ihdr{static_cast<char>(width >> 24),
                     static_cast<char>(width >> 16),
                     static_cast<char>(width >> 8),
                     static_cast<char>(width),
                     static_cast<char>(height >> 24),
                     static_cast<char>(height >> 16),
                     static_cast<char>(height >> 8),
                     static_cast<char>(height),
                     8,
                     6,
                     0,
                     0,
                     0};
    // The explicit length 8 is needed because the stream contains zero bytes, at which a plain C
    // string would end.
    return kSignature + pngChunk("IHDR", ihdr) +
           pngChunk("IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8)) + pngChunk("IEND", "");
}

// A 16x16 RGB file of varied pixels, so that its image stream is long.
std::string validPngBytes(const TempDir& dir) {
    std::string samples;
    for (int i = 0; i < 16 * 16 * 3; ++i)
        samples += (i ? "," : "") + std::to_string((i * 37) % 251);
    std::string path = dir.file("valid.png");
    // Colour type 2 at 8 bits, not interlaced. This is EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_EQ(runPngScript({"write", path, "16", "16", "2", "8", "0", samples}), "");
    return mobrel_test::readFile(path);
}

// Flips one bit of the first IDAT chunk at `offset` from its data's start;
// the data's length from there on is its CRC.
std::string withIdatBitFlipped(std::string png, size_t offset) {
    size_t type = png.find("IDAT");
    // Skips the four letters of the type to reach the data. An XOR with a nonzero mask is sure to
    // change the byte, and since png is a copy, the caller's valid file stays intact for the next
    // case.
    png[type + 4 + offset] ^= 0x10;
    return png;
}

// The chunk's length is the big-endian number in the four bytes before its type: 0, 0, 3, 20 means
// 3 * 256 + 20 = 788. The input must contain an IDAT chunk.
size_t idatLength(const std::string& png) {
    size_t type = png.find("IDAT");
    auto byte = [&](size_t i) {
        // Going through uint8_t keeps a byte of 0x80 or more from being sign-extended into a huge
        // length.
        return static_cast<size_t>(static_cast<uint8_t>(png[type - 4 + i]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

struct BadInput {
    const char* name;
    std::function<std::string(const std::string& valid)> bytes; // nullptr: the file is missing
    const char* reason;                                         // part of the log line
};

// Offset idatLength + 1 hits the second CRC byte and leaves the data whole, while offset 3 damages
// the data itself. Cutting at 20 bytes leaves the signature, the chunk's length and type, and only
// 4 of the 13 header bytes. 16384x4097 is 67125248 pixels, a single row more than 64 Mi
// (67108864), so it tests the edge of the limit.
const BadInput kBadInputs[] = {
    {"a wrong CRC on the image data",
     [](const std::string& valid) { return withIdatBitFlipped(valid, idatLength(valid) + 1); },
     "CRC error"},
    {"corrupt compressed image data",
     [](const std::string& valid) { return withIdatBitFlipped(valid, 3); }, "IDAT"},
    {"garbage after the signature",
     [](const std::string&) { return kSignature + std::string(200, '\x5c'); },
     "invalid chunk type"},
    {"a file cut inside the image data",
     [](const std::string& valid) { return valid.substr(0, valid.size() * 3 / 5); }, "truncated"},
    {"a file cut inside the header", [](const std::string& valid) { return valid.substr(0, 20); },
     "truncated"},
    {"a missing file", nullptr, "not found"},
    {"an empty file", [](const std::string&) { return std::string(); }, "not a PNG"},
    {"not a PNG",
     [](const std::string&) { return std::string("GIF89a, pretending to be an image"); },
     "not a PNG"},
    {"a 0x0 header", [](const std::string&) { return headerOnlyPng(0, 0); }, "no pixels"},
    {"a 20000x20000 header", [](const std::string&) { return headerOnlyPng(20000, 20000); },
     "20000x20000 pixels, beyond the limit"},
    {"16384x4097, over 64 Mi pixels", [](const std::string&) { return headerOnlyPng(16384, 4097); },
     "16384x4097 pixels, beyond the limit"},
    {"a palette image without a palette",
     [](const std::string& valid) {
         // The header's 13 bytes start after the 8-byte signature and the 8 bytes of chunk length
         // and type.
         std::string ihdr = valid.substr(8 + 8, 13);
         // Follows four bytes of width, four of height and one of bit depth.
         ihdr[9] = 3; // the colour type
         // The header chunk is built anew so that its CRC fits the changed type; otherwise the CRC
         // would be the reason for the refusal, not the palette. The old chunk takes 4 + 4 + 13 +
         // 4 = 25 bytes, and everything after it is reused.
         return kSignature + pngChunk("IHDR", ihdr) + valid.substr(8 + 25);
     },
     "PLTE"},
};

// Each bad file is one log line naming it and false, never a crash, and a
// hostile size is refused before anything of its size is allocated.
TEST(ImageTest, RefusesBadFilesWithOneLogLine) {
    TempDir dir;
    const std::string valid = validPngBytes(dir);
    for (const BadInput& bad : kBadInputs) {
        // All cases share one path, so the previous file is removed first; the missing-file case
        // would otherwise find it.
        std::string path = dir.file("bad.png");
        ::unlink(path.c_str());
        if (bad.bytes) mobrel_test::writeFile(path, bad.bytes(valid));
        Image image;
        // Starts as true, so that false can only come from the call.
        bool loaded = true;
        g_largestAllocation = 0;
        std::string log = logOf([&] {
            // Tracking covers the load alone, so that allocations made by the test and by the log
            // capture do not count.
            g_trackAllocations = true;
            loaded = image.initWithImageFile(path);
            g_trackAllocations = false;
        });
        EXPECT_FALSE(loaded) << bad.name;
        EXPECT_EQ(image.getDataLength(), 0u) << bad.name;
        expectOneLine(log, "[image] " + path + ": ", bad.name);
        EXPECT_NE(log.find(bad.reason), std::string::npos) << bad.name << ": " << log;
        // The limit of 1 MiB is far below what the refused sizes need: 20000x20000 pixels at 4
        // bytes each would be 1.6 GB.
        EXPECT_LT(g_largestAllocation, 1u << 20) << bad.name;
    }
}

// Bytes in memory carry the given name in the log line.
TEST(ImageTest, NamesMemoryInputInTheLogLine) {
    Image image;
    bool loaded = true;
    std::string log = logOf([&] {
        loaded = image.initWithImageData(reinterpret_cast<const uint8_t*>("nope"), 4, "atlas");
    });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(log, "[image] atlas: not a PNG file\n");
}

// The values wrap modulo 256, and because 29 is odd, 256 bytes in a row are all different. The 7x5
// RGBA image has 140 bytes, so any two swapped bytes are noticed.
std::vector<uint8_t> testPixels(int width, int height, int channels) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 29 + 3);
    return pixels;
}

// The format is that of the image in memory, withAlpha that of the saved file; the test runs all
// four combinations.
struct SaveCase {
    Image::Format format;
    bool withAlpha;
};

// Saved files decode to the pixels saved, and Python's zlib reads them too
// (RGB and RGBA): the alpha channel is added as 255 or dropped when the
// file's form differs from the image's.
TEST(ImageTest, SavesPngsThatBothDecodersRead) {
    const SaveCase cases[] = {{Image::Format::RGBA8, true},
                              {Image::Format::RGBA8, false},
                              {Image::Format::RGB8, true},
                              {Image::Format::RGB8, false}};
    TempDir dir;
    const int width = 7, height = 5;
    std::vector<std::string> readArgs;
    std::string pythonExpects;
    for (const SaveCase& test : cases) {
        bool sourceAlpha = test.format == Image::Format::RGBA8;
        std::vector<uint8_t> pixels = testPixels(width, height, sourceAlpha ? 4 : 3);
        Image image;
        ASSERT_TRUE(
            image.initWithRawData(pixels.data(), pixels.size(), width, height, test.format, false));
        // readArgs grows by three entries per case, so the files are called 0, 3, 6 and 9: not
        // consecutive, but unique.
        std::string path = dir.file(std::to_string(readArgs.size()) + ".png");
        ASSERT_TRUE(image.saveToFile(path, test.withAlpha));

        std::string expected;
        for (int i = 0; i < width * height; ++i) {
            const uint8_t* p = pixels.data() + i * (sourceAlpha ? 4 : 3);
            expected.append(reinterpret_cast<const char*>(p), 3);
            if (test.withAlpha) expected += static_cast<char>(sourceAlpha ? p[3] : 255);
        }
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageFile(path));
        EXPECT_EQ(decoded.hasAlpha(), test.withAlpha);
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(decoded.getData()), decoded.getDataLength()),
            expected);

        std::string hex;
        char digits[3];
        // The unsigned type matters: a negative char would be widened and print as more than two
        // digits.
        for (unsigned char c : expected) {
            std::snprintf(digits, sizeof digits, "%02x", c);
            hex += digits;
        }
        readArgs.insert(readArgs.end(), {"read", path, "+"});
        // The script's report for one file: width, height, colour type (6 for RGBA, 2 for RGB) and
        // bit depth, then the pixels in hex. The 7 and 5 must follow width and height above.
        pythonExpects += "7 5 " + std::string(test.withAlpha ? "6" : "2") + " 8\n" + hex + "\n";
    }
    // Removes the "+" after the last job, since it may only stand between two.
    readArgs.pop_back();
    EXPECT_EQ(runPngScript(readArgs), pythonExpects);
}

TEST(ImageTest, SavingWhereNoFileCanBeWrittenIsOneLogLine) {
    TempDir dir;
    std::vector<uint8_t> pixels = testPixels(2, 2, 4);
    Image image;
    ASSERT_TRUE(
        image.initWithRawData(pixels.data(), pixels.size(), 2, 2, Image::Format::RGBA8, false));
    // Two ways to fail: the parent directory does not exist, or the path is itself a directory.
    for (const std::string& path : {dir.file("missing-dir/shot.png"), dir.path()}) {
        bool saved = true;
        std::string log = logOf([&] { saved = image.saveToFile(path); });
        EXPECT_FALSE(saved) << path;
        expectOneLine(log, "[image] " + path + ": cannot be written (", path);
    }
    bool saved = true;
    // A default Image has no pixels. The directory is writable, so the empty image is the only
    // reason to fail.
    std::string log = logOf([&] { saved = Image().saveToFile(dir.file("empty.png")); });
    EXPECT_FALSE(saved);
    expectOneLine(log, "[image] " + dir.file("empty.png") + ": nothing to save", "empty image");
}

TEST(ImageTest, RawDataOfTheWrongSizeIsRefused) {
    std::vector<uint8_t> pixels = testPixels(4, 4, 4);
    struct RawCase {
        size_t length;
        int width;
        int height;
        Image::Format format;
    };
    // The buffer holds 64 bytes. RGBA at 4x4 needs exactly that, so 63 is one short, and RGB needs
    // only 48, so too many bytes are refused as well. For -4x-4 the product is again 64, so the
    // length matches and the sign itself must be checked. 20000x1 would need 80000 bytes.
    const RawCase cases[] = {{pixels.size() - 1, 4, 4, Image::Format::RGBA8},
                             {pixels.size(), 4, 4, Image::Format::RGB8},
                             {0, 0, 0, Image::Format::RGBA8},
                             {pixels.size(), -4, -4, Image::Format::RGBA8},
                             {pixels.size(), 20000, 1, Image::Format::RGBA8}};
    for (const RawCase& test : cases) {
        Image image;
        bool made = true;
        std::string log = logOf([&] {
            made = image.initWithRawData(pixels.data(), test.length, test.width, test.height,
                                         test.format, false);
        });
        EXPECT_FALSE(made) << test.width << "x" << test.height;
        expectOneLine(log, "[image] raw pixels: ",
                      std::to_string(test.width) + "x" + std::to_string(test.height));
    }
}

// Colour times alpha, rounded; once only; an opaque image has nothing to do.
TEST(ImageTest, PremultipliesColourByAlphaOnce) {
    // Four pixels: 200 * 128 / 255 is 100.4 and gives 100, alpha 0 clears the colour, and alpha
    // 255 leaves it alone. In the last, with alpha 1, 254 / 255 must round up to 1 where
    // truncation would give 0.
    const uint8_t rgba[] = {200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 255, 255, 1, 254, 1};
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba, sizeof rgba, 2, 2, Image::Format::RGBA8, false));
    image.premultiplyAlpha();
    // Multiplying a second time would turn the first pixel's 100 into 50.
    image.premultiplyAlpha();
    EXPECT_TRUE(image.isPremultiplied());
    const uint8_t expected[] = {100, 50, 25, 128, 0, 0, 0, 0, 10, 20, 30, 255, 1, 0, 1, 1};
    EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + 16),
              std::vector<uint8_t>(expected, expected + 16));

    const uint8_t rgb[] = {200, 100, 50};
    Image opaque;
    // The last argument claims premultiplied pixels, yet an image without alpha must still report
    // false.
    ASSERT_TRUE(opaque.initWithRawData(rgb, sizeof rgb, 1, 1, Image::Format::RGB8, true));
    EXPECT_FALSE(opaque.isPremultiplied()); // nothing to premultiply without alpha
    opaque.premultiplyAlpha();
    EXPECT_EQ(opaque.getData()[0], 200);
    EXPECT_FALSE(opaque.isPremultiplied());
}

} // namespace
