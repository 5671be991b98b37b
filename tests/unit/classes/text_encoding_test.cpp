#include "Classes/TextEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Classes/CSpriteBaseFun.h"
#include "tests/support/CapturedOutput.h"

namespace {

// Expected bytes from Python 3: text.encode("gb2312") and text.encode("gbk"),
// which agree for these texts (GBK extends GB2312).
const struct {
    const char* utf8;
    const char* gb;
} kGb2312Texts[] = {
    {"abc 123", "abc 123"},
    {"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},       // 中文
    {"\xE6\xB1\x89\xE5\xAD\x97XYZ", "\xBA\xBA\xD7\xD6XYZ"}, // 汉字XYZ
    {"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82",
     "\xC4\xE3\xBA\xC3\xA3\xAC\xCA\xC0\xBD\xE7\xA1\xA3"}, // 你好，世界。
    {"\xE3\x80\x8C\xE5\xBC\x95\xE5\x8F\xB7\xE3\x80\x8D\xE3\x80\x8A\xE4\xB9\xA6\xE5\x90\x8D"
     "\xE3\x80\x8B",
     "\xA1\xB8\xD2\xFD\xBA\xC5\xA1\xB9\xA1\xB6\xCA\xE9\xC3\xFB\xA1\xB7"}, // 「引号」《书名》
    {"\xCE\xB1\xCE\xB2\xCE\xB3\xD0\x96\xD0\xB6",
     "\xA6\xC1\xA6\xC2\xA6\xC3\xA7\xA8\xA7\xD8"},                     // αβγЖж
    {"\xE2\x91\xA0\xE2\x91\xA1\xC3\xA9", "\xA2\xD9\xA2\xDA\xA8\xA6"}, // ①②é
    {"", ""},
};

// Characters that GBK has and GB2312 lacks; expected bytes from Python 3's gbk
// codec (which refuses them as gb2312).
const struct {
    const char* utf8;
    const char* gbk;
} kGbkOnlyTexts[] = {
    {"\xE9\xAB\x94\xE8\x82\xB2", "\xF3\x77\xD3\xFD"},                     // 體育
    {"\xE4\xB8\x82\xE9\x95\x95\xE3\x80\x87", "\x81\x40\xE9\x46\xA9\x96"}, // 丂镕〇
    {"\xE7\xB9\x81\xE9\xAB\x94\xE4\xB8\xAD\xE6\x96\x87xyz",
     "\xB7\xB1\xF3\x77\xD6\xD0\xCE\xC4xyz"}, // 繁體中文xyz
};

using Conversion = std::string (*)(const char*);

TEST(TextConversion, Gb2312TextsConvertBothWaysInBothCharsets) {
    for (const auto& c : kGb2312Texts) {
        EXPECT_EQ(u2a(c.utf8), c.gb) << c.utf8;
        EXPECT_EQ(a2u(c.gb), c.utf8) << c.utf8;
        EXPECT_EQ(u2g(c.utf8), c.gb) << c.utf8;
        EXPECT_EQ(g2u(c.gb), c.utf8) << c.utf8;
    }
}

TEST(TextConversion, GbkOnlyCharactersConvertOnlyThroughGbk) {
    for (const auto& c : kGbkOnlyTexts) {
        EXPECT_EQ(u2g(c.utf8), c.gbk) << c.utf8;
        EXPECT_EQ(g2u(c.gbk), c.utf8) << c.utf8;
        EXPECT_EQ(u2a(c.utf8), "") << c.utf8;
        EXPECT_EQ(a2u(c.gbk), "") << c.utf8;
    }
}

// One bad sequence anywhere discards the whole text, partial output included.
TEST(TextConversion, InvalidOrUnmappableInputYieldsEmptyText) {
    const struct {
        Conversion convert;
        const char* name;
        const char* text;
    } cases[] = {
        {u2a, "u2a", "ab\xC3(cd"},         // continuation byte missing
        {u2a, "u2a", "ab\xFF"},            // never a UTF-8 byte
        {u2g, "u2g", "\xC0\xAF"},          // over-long form of '/'
        {u2g, "u2g", "ab\xE4\xB8"},        // cut short at the end
        {u2g, "u2g", "ok\xED\xA0\x80"},    // a UTF-16 surrogate
        {u2a, "u2a", "a\xF0\x9F\x98\x80"}, // an emoji: in neither charset
        {u2g, "u2g", "a\xF0\x9F\x98\x80"},
        {u2a, "u2a", "\xE2\x82\xAC"}, // the euro sign: not in GB2312
        {a2u, "a2u", "\xD6\xD0\xCE"}, // cut short at the end
        {a2u, "a2u", "\xD6G"},        // no GB2312 trail byte
        {g2u, "g2u", "\xD6"},         // cut short
        {g2u, "g2u", "\xD6\xD0\xCE"},
        {g2u, "g2u", "\xD6 "},      // no GBK trail byte
        {g2u, "g2u", "ab\xFF\xA1"}, // no GBK lead byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.convert(c.text), "") << c.name << " of " << c.text;
}

TEST(TextConversion, NullTextYieldsEmptyText) {
    for (Conversion convert : {u2a, a2u, u2g, g2u})
        EXPECT_EQ(convert(nullptr), "");
}

// glibc's gbk reads the single byte 0x80 as the euro sign (Python's does
// not): three UTF-8 bytes out of one, the largest growth a text can have.
TEST(TextConversion, GbkTextThatTriplesInUtf8StillFits) {
    EXPECT_EQ(g2u("\x80\x80\x80\x80"), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");
}

TEST(TextConversion, LongTextsRoundTrip) {
    std::string utf8;
    for (int i = 0; i < 20000; ++i)
        utf8 += "\xE4\xB8\xADz";
    std::string gbk = u2g(utf8.c_str());
    EXPECT_EQ(gbk.size(), 3 * 20000u);
    EXPECT_EQ(g2u(gbk.c_str()), utf8);
}

TEST(CodeConvert, ZeroesTheBufferAndKeepsAByteForTheTerminatingZero) {
    char out[8];
    memset(out, 'x', sizeof out);
    EXPECT_EQ(code_convert("utf-8", "gbk", "\xE4\xB8\xAD", 3, out, sizeof out), 0);
    EXPECT_EQ(std::string(out, sizeof out), std::string("\xD6\xD0\0\0\0\0\0\0", 8));

    // Only inLen bytes are read: the rest of the text is left out.
    EXPECT_EQ(code_convert("utf-8", "gbk", "abcdef", 2, out, sizeof out), 0);
    EXPECT_STREQ(out, "ab");

    EXPECT_EQ(code_convert("utf-8", "gbk", "abc", 3, out, 4), 0);
    EXPECT_STREQ(out, "abc");
    memset(out, 'x', sizeof out);
    EXPECT_EQ(code_convert("utf-8", "gbk", "abcd", 4, out, 4), -1);
    EXPECT_EQ(std::string(out, 4), std::string(4, '\0'));
}

TEST(CodeConvert, FailuresLeaveAnEmptyText) {
    const struct {
        const char* from;
        const char* to;
        const char* in;
        const char* why;
    } cases[] = {
        {"utf-8", "no-such-charset", "abc", "unknown target"},
        {"no-such-charset", "utf-8", "abc", "unknown source"},
        {"utf-8", "gb2312", "abcdef\xFF", "bad byte after converted ones"},
        {nullptr, "utf-8", "abc", "null source charset"},
        {"utf-8", nullptr, "abc", "null target charset"},
        {"utf-8", "gbk", nullptr, "null input"},
    };
    for (const auto& c : cases) {
        char out[16];
        memset(out, 'x', sizeof out);
        unsigned length = c.in ? static_cast<unsigned>(strlen(c.in)) : 0;
        EXPECT_EQ(code_convert(c.from, c.to, c.in, length, out, sizeof out), -1) << c.why;
        EXPECT_EQ(std::string(out, sizeof out), std::string(sizeof out, '\0')) << c.why;
    }
    EXPECT_EQ(code_convert("utf-8", "gbk", "abc", 3, nullptr, 16), -1);
    char one = 'x';
    EXPECT_EQ(code_convert("utf-8", "gbk", "abc", 3, &one, 0), -1);
    EXPECT_EQ(one, 'x');
}

// Texts are heap copies sized to the text, so a walk past the terminating
// zero is caught by AddressSanitizer.
TEST(Utf8Strlen2, CountsTwoColumnsPerNonAsciiCharacter) {
    const struct {
        std::string text;
        int width;
    } cases[] = {
        {"abc", 3},
        {"", 0},
        {"\xE4\xB8\xAD\xE6\x96\x87", 4}, // two Chinese characters
        {"\xD0\x96\x61", 3},             // U+0416 then "a"
        {"\xF0\x9F\x98\x80!", 3},        // a four-byte character
        {"\x80\xBFz", 1},                // stray continuation bytes count nothing
        {"a\xE4", 3},                    // cut short: counted, the walk ends
        {"\xE4\xB8", 2},
        {"\xF0", 2},
        {"\xFF\x41\x42\x43z", 3}, // 0xFF leads four bytes, whatever they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8_strlen2(c.text.c_str()), c.width) << c.text;
    EXPECT_EQ(utf8_strlen2(nullptr), 0);
}

TEST(Trim, RemovesLeadingAndTrailingBlanksAndTabs) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"\tx  ", "x"},           {"   ", ""},          {"", ""}, {"\t \t", ""}, {"a b", "a b"},
        {" \t a\tb \t ", "a\tb"}, {"\n x\r", "\n x\r"}, // only blanks and tabs are trimmed
    };
    for (const auto& c : cases) {
        std::string s = c.text;
        Trim(s);
        EXPECT_EQ(s, c.trimmed) << '"' << c.text << '"';
    }
}

TEST(IsChinese, TrueForAGbkLeadByteAndTrailByteAtPos) {
    const struct {
        std::string text;
        int pos;
        bool chinese;
    } cases[] = {
        {"\xD6\xD0", 0, true},   {"\xD6\x41", 0, false},
        {"abc", 0, false},       {"\xD6", 0, false}, // the terminating zero follows
        {"a\xD6\xD0", 1, true},  {"a\xD6\xD0", 0, false},
        {"\x81\x80", 0, true}, // the lowest lead and trail bytes
        {"\xFE\xFE", 0, true}, // the highest
        {"\x80\xA1", 0, false},  {"\xFF\xA1", 0, false},
        {"\xD6\x7F", 0, false},  {"\xD6\xFF", 0, false},
        {"ab", 2, false}, // at the terminating zero
        {"ab", 7, false}, // past the end: nothing is read there
        {"\xD6\xD0", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CSpriteBaseFun::IsChinese(c.text.c_str(), c.pos), c.chinese)
            << c.text << " at " << c.pos;
    EXPECT_FALSE(CSpriteBaseFun::IsChinese(nullptr, 0));
}

TEST(CSpriteBaseFunText, ScriptConversionsConvertAndKeepOneResultEach) {
    EXPECT_STREQ(CSpriteBaseFun::Lua_u2a(kGb2312Texts[1].utf8), kGb2312Texts[1].gb);
    EXPECT_STREQ(CSpriteBaseFun::Lua_u2g(kGbkOnlyTexts[0].utf8), kGbkOnlyTexts[0].gbk);
    EXPECT_STREQ(CSpriteBaseFun::Lua_g2u(kGbkOnlyTexts[0].gbk), kGbkOnlyTexts[0].utf8);

    const char* fromGb = CSpriteBaseFun::Lua_a2u(kGb2312Texts[3].gb);
    const char* fromGbk = CSpriteBaseFun::Lua_g2u(kGb2312Texts[2].gb);
    EXPECT_STREQ(fromGb, kGb2312Texts[3].utf8); // untouched by the other function
    EXPECT_STREQ(fromGbk, kGb2312Texts[2].utf8);

    // The next call of the same function overwrites its result.
    const char* again = CSpriteBaseFun::Lua_a2u("ab");
    EXPECT_EQ(again, fromGb);
    EXPECT_STREQ(fromGb, "ab");
    EXPECT_STREQ(CSpriteBaseFun::Lua_u2a("\xE2\x82\xAC"), "");
    EXPECT_STREQ(CSpriteBaseFun::Lua_u2g(nullptr), "");
}

TEST(CSpriteBaseFun, LogLuaWritesTheTextAsItStandsAndThePlatformIsAndroid) {
    std::string logged;
    {
        mobrel_test::CapturedOutput out(1);
        CSpriteBaseFun::LogLua("50% %s");
        CSpriteBaseFun::LogLua(nullptr);
        logged = out.text();
    }
    EXPECT_EQ(logged, "50% %s\n");
    EXPECT_EQ(CSpriteBaseFun::GetPlatform(), 2);
}

} // namespace
