#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/FontLookup.h"
#include "engine/render/Image.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Image;
using eng::Size;
using eng::TextHAlignment;
using eng::TextRasterizer;
using eng::TextStyle;
using eng::TextVAlignment;
using mobrel_test::CapturedOutput;
using mobrel_test::TempDir;

const char* const kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// The rectangle of pixels with clear ink (coverage above a quarter), rows
// counted from the top as in the image.
struct Ink {
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = -1; // exclusive
    int bottom = -1;

    bool empty() const { return right < 0; }
    float centreX() const { return (left + right) / 2.0f; }
    float centreY() const { return (top + bottom) / 2.0f; }
};

uint8_t alphaAt(const Image& image, int x, int y) {
    return image.getData()[(size_t(y) * image.getWidth() + x) * 4 + 3];
}

constexpr int kAll = std::numeric_limits<int>::max();

// Ink inside columns [fromX, toX) and rows [fromY, toY) only.
Ink inkOf(const Image& image, int fromX = 0, int toX = kAll, int fromY = 0, int toY = kAll) {
    Ink ink;
    toX = std::min(toX, image.getWidth());
    toY = std::min(toY, image.getHeight());
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x)
            if (alphaAt(image, x, y) > 64) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x + 1);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

bool samePixels(const Image& a, const Image& b) {
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           std::equal(a.getData(), a.getData() + a.getDataLength(), b.getData());
}

TextStyle style(float size, Size box = {}, TextHAlignment h = TextHAlignment::LEFT,
                TextVAlignment v = TextVAlignment::TOP, const std::string& font = "Arial") {
    TextStyle s;
    s.fontName = font;
    s.fontSize = size;
    s.dimensions = box;
    s.hAlignment = h;
    s.vAlignment = v;
    return s;
}

class TextRasterizerTest : public ::testing::Test {
protected:
    void TearDown() override {
        TextRasterizer::destroyInstance();
        eng::FontLookup::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    // The text drawn; fails the test when nothing came out.
    Image draw(const std::string& text, const TextStyle& s) {
        Image image;
        EXPECT_TRUE(TextRasterizer::getInstance()->render(text, s, image)) << text;
        return image;
    }
};

// Glyph coverage is premultiplied white; a fitted image is as wide as the
// advances and one line high, and grows with the font size.
TEST_F(TextRasterizerTest, FitsTheTextInPremultipliedWhite) {
    Image small = draw("Label", style(12));
    Image large = draw("Label", style(48));
    ASSERT_FALSE(inkOf(small).empty());
    ASSERT_FALSE(inkOf(large).empty());
    EXPECT_EQ(large.getFormat(), Image::Format::RGBA8);
    EXPECT_TRUE(large.isPremultiplied());
    bool allWhite = true;
    for (size_t i = 0; i < large.getDataLength(); i += 4)
        allWhite = allWhite && large.getData()[i] == large.getData()[i + 3] &&
                   large.getData()[i + 1] == large.getData()[i + 3] &&
                   large.getData()[i + 2] == large.getData()[i + 3];
    EXPECT_TRUE(allWhite);
    // One line: at least the font size, less than two.
    EXPECT_GE(large.getHeight(), 48);
    EXPECT_LT(large.getHeight(), 96);
    EXPECT_NEAR(large.getWidth(), 4.0 * small.getWidth(), 0.15 * large.getWidth());
    EXPECT_NEAR(large.getHeight(), 4.0 * small.getHeight(), 0.15 * large.getHeight());
    // The ink fills the fitted box across.
    Ink ink = inkOf(large);
    EXPECT_LE(ink.left, 6);
    EXPECT_GE(ink.right, large.getWidth() - 6);
}

// Spaces take room and draw nothing; text with no room at all gives no image.
TEST_F(TextRasterizerTest, SpacesTakeRoomWithoutInk) {
    Image spaces = draw("   ", style(24));
    EXPECT_GT(spaces.getWidth(), 0);
    EXPECT_TRUE(inkOf(spaces).empty());

    CapturedOutput output(1);
    for (const char* nothing : {"", "\n", "\n\n", "\t"}) {
        Image image;
        EXPECT_FALSE(TextRasterizer::getInstance()->render(nothing, style(24), image));
        EXPECT_EQ(image.getWidth(), 0);
    }
    EXPECT_EQ(output.text(), "");
}

// A box is the image's size, rounded up to whole pixels, whatever the text.
TEST_F(TextRasterizerTest, BoxGivesTheImageSize) {
    const struct {
        Size box;
        int width;
        int height;
    } cases[] = {{{200, 60}, 200, 60}, {{50.5f, 20.2f}, 51, 21}, {{8, 8}, 8, 8}};
    for (const auto& c : cases) {
        Image image = draw("Label text", style(24, c.box));
        EXPECT_EQ(image.getWidth(), c.width);
        EXPECT_EQ(image.getHeight(), c.height);
    }
    // Only a width: the height fits the (wrapped) lines; only a height: the
    // width fits the text.
    Image fitted = draw("Label", style(24));
    Image wide = draw("Label", style(24, {150, 0}));
    EXPECT_EQ(wide.getWidth(), 150);
    EXPECT_EQ(wide.getHeight(), fitted.getHeight());
    Image tall = draw("Label", style(24, {0, 90}));
    EXPECT_EQ(tall.getWidth(), fitted.getWidth());
    EXPECT_EQ(tall.getHeight(), 90);
}

// Each line sits at the left, the centre or the right of the box's width.
TEST_F(TextRasterizerTest, HorizontalAlignmentMovesEachLine) {
    const int kWidth = 200;
    Ink left = inkOf(draw("Ab", style(24, {kWidth, 40}, TextHAlignment::LEFT)));
    Ink centre = inkOf(draw("Ab", style(24, {kWidth, 40}, TextHAlignment::CENTER)));
    Ink right = inkOf(draw("Ab", style(24, {kWidth, 40}, TextHAlignment::RIGHT)));
    EXPECT_LE(left.left, 3);
    EXPECT_NEAR(centre.centreX(), kWidth / 2.0f, 3);
    EXPECT_GE(right.right, kWidth - 3);
    // The ink is the same shape, only moved.
    EXPECT_EQ(left.right - left.left, right.right - right.left);
    EXPECT_EQ(left.top, right.top);

    // Lines align one by one: the short second line is centred under the
    // long first one.
    Image lines = draw("Long first line\nab", style(20, {}, TextHAlignment::CENTER));
    int half = lines.getHeight() / 2;
    Ink first = inkOf(lines, 0, kAll, 0, half);
    Ink second = inkOf(lines, 0, kAll, half, kAll);
    ASSERT_FALSE(second.empty());
    EXPECT_LE(first.left, 3);
    EXPECT_NEAR(second.centreX(), lines.getWidth() / 2.0f, 3);
    EXPECT_LT(second.right - second.left, lines.getWidth() / 3);
}

// The block of lines sits at the top, the middle or the bottom of the box.
TEST_F(TextRasterizerTest, VerticalAlignmentMovesTheBlock) {
    const int kHeight = 120;
    Ink top =
        inkOf(draw("Ab", style(24, {80, kHeight}, TextHAlignment::LEFT, TextVAlignment::TOP)));
    Ink centre =
        inkOf(draw("Ab", style(24, {80, kHeight}, TextHAlignment::LEFT, TextVAlignment::CENTER)));
    Ink bottom =
        inkOf(draw("Ab", style(24, {80, kHeight}, TextHAlignment::LEFT, TextVAlignment::BOTTOM)));
    EXPECT_LT(top.bottom, 40);
    EXPECT_NEAR(centre.centreY(), kHeight / 2.0f, 6);
    EXPECT_GT(bottom.top, kHeight - 40);
    EXPECT_EQ(top.bottom - top.top, bottom.bottom - bottom.top);
    EXPECT_EQ(top.left, bottom.left);
}

// Wrapping breaks where the explicit line breaks of the second text are: at
// spaces (which vanish), between CJK characters, never before closing
// punctuation or after an opening bracket.
TEST_F(TextRasterizerTest, WrapsLikeExplicitBreaks) {
    float han = static_cast<float>(draw("中", style(24)).getWidth());
    float twoWords = static_cast<float>(draw("one two", style(24)).getWidth());
    float latinAndHan = static_cast<float>(draw("ab中", style(24)).getWidth());
    const struct {
        const char* text;
        float width;
        const char* same;
    } cases[] = {
        {"one two three", twoWords + 2, "one two\nthree"},
        {"one     two", twoWords / 2, "one\ntwo"},
        {"中文中文中文", han * 2.5f, "中文\n中文\n中文"},
        {"中文中，", han * 3.5f, "中文\n中，"},
        {"中（文字", han * 2.5f, "中\n（文\n字"},
        {"ab中文", latinAndHan + 2, "ab中\n文"},
    };
    for (const auto& c : cases) {
        Image wrapped = draw(c.text, style(24, {c.width, 0}));
        Image explicitBreaks = draw(c.same, style(24, {c.width, 0}));
        EXPECT_TRUE(samePixels(wrapped, explicitBreaks)) << c.text << " in " << c.width;
    }
}

// A word longer than the line is cut where the line is full; each line keeps
// at least one character however narrow the box.
TEST_F(TextRasterizerTest, CutsAWordLongerThanTheLine) {
    int oneLine = draw("x", style(24)).getHeight();
    Image cut = draw("abcdefghijkl", style(24, {40, 0}));
    EXPECT_GE(cut.getHeight(), 3 * oneLine);
    Image narrow = draw("abc", style(24, {1, 0}));
    EXPECT_EQ(narrow.getHeight(), 3 * oneLine);
}

// "\n" starts a new line, an empty line included; the lines are the same
// height.
TEST_F(TextRasterizerTest, LineBreaksStackLines) {
    int oneLine = draw("Ab", style(24)).getHeight();
    EXPECT_EQ(draw("Ab\ncd", style(24)).getHeight(), 2 * oneLine);
    EXPECT_EQ(draw("Ab\n\ncd", style(24)).getHeight(), 3 * oneLine);
    EXPECT_EQ(draw("Ab\n", style(24)).getHeight(), 2 * oneLine);
    // "\r\n" breaks once; the carriage return draws nothing.
    EXPECT_TRUE(samePixels(draw("Ab\r\ncd", style(24)), draw("Ab\ncd", style(24))));
}

// Characters the named (Latin) font lacks come from a font that has them.
TEST_F(TextRasterizerTest, ChineseInALatinFontDrawsThroughAFallback) {
    int han = draw("中", style(24)).getWidth();
    Image text = draw("中文", style(24, {}, TextHAlignment::LEFT, TextVAlignment::TOP, "Arial"));
    ASSERT_EQ(text.getWidth(), 2 * han);
    EXPECT_FALSE(inkOf(text, 0, han).empty());
    EXPECT_FALSE(inkOf(text, han, 2 * han).empty());

    // Mixed with Latin text in one line: both halves have ink, and the
    // ideographs are as tall as a line of their own font allows.
    Image mixed = draw("中文 Label", style(24));
    EXPECT_FALSE(inkOf(mixed, 0, 2 * han).empty());
    EXPECT_FALSE(inkOf(mixed, 2 * han + 6, mixed.getWidth()).empty());
    Ink ideographs = inkOf(mixed, 0, 2 * han);
    EXPECT_GE(ideographs.top, 0);
    EXPECT_GT(ideographs.bottom - ideographs.top, 16);
}

// The fallback is a font that really has the character; a character no
// installed font has draws the named font's missing-glyph box in its place.
TEST_F(TextRasterizerTest, CharacterNoFontHasDrawsTheMissingGlyph) {
    eng::FontLookup* fonts = eng::FontLookup::getInstance();
    eng::FontFile han = fonts->fontForCodePoint(U'中');
    EXPECT_EQ(han, fonts->fontForName("WenQuanYi Micro Hei"));
    EXPECT_NE(han, fonts->fontForName("Arial"));
    EXPECT_TRUE(fonts->fontForCodePoint(0x10FFFD).empty());

    Image missing = draw("\xF4\x8F\xBF\xBD", style(24)); // U+10FFFD, private use
    EXPECT_FALSE(inkOf(missing).empty());
}

// The font name picks the font: a family, a file by absolute path, or a file
// found through the search paths.
TEST_F(TextRasterizerTest, FontNameSelectsTheFont) {
    Image sans =
        draw("Label", style(24, {}, TextHAlignment::LEFT, TextVAlignment::TOP, "sans-serif"));
    Image serif =
        draw("Label", style(24, {}, TextHAlignment::LEFT, TextVAlignment::TOP, kDejaVuSerif));
    Image serifFamily =
        draw("Label", style(24, {}, TextHAlignment::LEFT, TextVAlignment::TOP, "DejaVu Serif"));
    EXPECT_FALSE(samePixels(sans, serif));
    EXPECT_TRUE(samePixels(serif, serifFamily));

    TempDir dir;
    mobrel_test::writeFile(dir.file("game.ttf"), mobrel_test::readFile(kDejaVuSerif));
    eng::FileUtils::getInstance()->addSearchPath(dir.path());
    Image searched =
        draw("Label", style(24, {}, TextHAlignment::LEFT, TextVAlignment::TOP, "game.ttf"));
    EXPECT_TRUE(samePixels(serif, searched));
}

// A font file that is missing or not a font is one log line (per name, not
// per label), and the text still draws in a system font.
TEST_F(TextRasterizerTest, BadFontFileFallsBackWithOneLine) {
    TempDir dir;
    mobrel_test::writeFile(dir.file("broken.ttf"), "not a font at all");
    const struct {
        std::string font;
        std::string line;
    } cases[] = {
        {dir.file("broken.ttf"),
         "[label] " + dir.file("broken.ttf") + ": not a font FreeType can read"},
        {"fonts/missing.ttf",
         "[label] font file fonts/missing.ttf not found; the default font is used"},
    };
    for (const auto& c : cases) {
        CapturedOutput output(1);
        Image first =
            draw("Label", style(24, {}, TextHAlignment::LEFT, TextVAlignment::TOP, c.font));
        Image second =
            draw("Label", style(24, {}, TextHAlignment::LEFT, TextVAlignment::TOP, c.font));
        EXPECT_FALSE(inkOf(first).empty()) << c.font;
        EXPECT_TRUE(samePixels(first, second));
        std::string text = output.text();
        EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

// Bytes that are not UTF-8 are refused whole: one line, no image.
TEST_F(TextRasterizerTest, InvalidUtf8IsOneLineAndNoImage) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"lone continuation byte", "ab\x80"},
        {"truncated sequence", "ab\xE4\xB8"},
        {"lead byte followed by ASCII", "\xE4"
                                        "ab"},
        {"overlong encoding of '/'", "\xC0\xAF"},
        {"overlong three-byte form", "\xE0\x80\xAF"},
        {"surrogate U+D800", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"five-byte lead", "\xF8\x88\x80\x80\x80"},
    };
    for (const auto& c : cases) {
        CapturedOutput output(1);
        Image image;
        EXPECT_FALSE(TextRasterizer::getInstance()->render(c.bytes, style(24), image)) << c.what;
        EXPECT_EQ(image.getWidth(), 0) << c.what;
        EXPECT_EQ(output.text(), "[label] invalid UTF-8 text\n") << c.what;
    }
    // The largest code points and sequence lengths that are valid still draw.
    Image valid;
    EXPECT_TRUE(TextRasterizer::getInstance()->render("a\xC2\xA9\xEF\xBF\xBD\xF4\x8F\xBF\xBD",
                                                      style(24), valid));
}

// Sizes and boxes out of range are refused with a line, never drawn huge.
TEST_F(TextRasterizerTest, OutOfRangeSizesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        TextStyle style;
        const char* line;
    } cases[] = {
        {style(0), "[label] font size 0 is out of range"},
        {style(-3), "[label] font size -3 is out of range"},
        {style(nan), "[label] font size nan is out of range"},
        {style(1e6f), "[label] font size 1e+06 is out of range"},
        {style(24, {-1, 10}), "[label] text box -1x10 is out of range"},
        {style(24, {10, 1e5f}), "[label] text box 10x100000 is out of range"},
        {style(3000), "[label] text of "},
    };
    for (const auto& c : cases) {
        CapturedOutput output(1);
        Image image;
        EXPECT_FALSE(TextRasterizer::getInstance()->render("WWW", c.style, image)) << c.line;
        std::string text = output.text();
        EXPECT_EQ(text.rfind(c.line, 0), 0u) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

} // namespace
