// The rasteriser's text colour and outline, checked against the plain
// drawing of the same text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/FontLookup.h"
#include "engine/render/Image.h"
#include "engine/render/TextRasterizer.h"
#include "tests/support/CapturedOutput.h"

namespace {

using eng::Color4B;
using eng::Image;
using eng::TextRasterizer;
using eng::TextStyle;

const Color4B kGreen{0, 255, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kClear{0, 0, 0, 0};

Color4B pixelAt(const Image& image, int x, int y) {
    const uint8_t* p = image.getData() + (size_t(y) * image.getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The coverage (alpha) of the plain image at (x, y); 0 outside it.
int coverage(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.getWidth() || y >= image.getHeight()) return 0;
    return pixelAt(image, x, y).a;
}

// The largest coverage within `radius` pixels (a disc) of (x, y).
int nearestInk(const Image& image, int x, int y, int radius) {
    int most = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (dx * dx + dy * dy <= radius * radius)
                most = std::max(most, coverage(image, x + dx, y + dy));
    return most;
}

std::string describe(Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

class TextOutlineTest : public ::testing::Test {
protected:
    void TearDown() override {
        TextRasterizer::destroyInstance();
        eng::FontLookup::destroyInstance();
        eng::FileUtils::destroyInstance();
    }
    static TextStyle style(eng::Size box = {}) {
        TextStyle s;
        s.fontName = "Arial";
        s.fontSize = 20;
        s.dimensions = box;
        return s;
    }
    static Image draw(const std::string& text, const TextStyle& s) {
        Image image;
        EXPECT_TRUE(TextRasterizer::getInstance()->render(text, s, image)) << text;
        return image;
    }

    // Compares the outlined drawing with the plain one moved by (margin,
    // margin): full ink shows the text colour, pixels within the outline of
    // full ink (and clear of ink themselves) the outline colour, pixels
    // farther than the outline from any ink nothing.
    static void expectOutlineOf(const Image& plain, const Image& outlined, int margin, int size) {
        int textPixels = 0;
        int outlinePixels = 0;
        for (int y = 0; y < outlined.getHeight(); ++y) {
            for (int x = 0; x < outlined.getWidth(); ++x) {
                int px = x - margin;
                int py = y - margin;
                Color4B actual = pixelAt(outlined, x, y);
                int ink = coverage(plain, px, py);
                int near = nearestInk(plain, px, py, size);
                const char* kind = nullptr;
                Color4B expected;
                if (ink == 255) {
                    kind = "text";
                    expected = kGreen;
                    ++textPixels;
                } else if (ink == 0 && near == 255) {
                    kind = "outline";
                    expected = kRed;
                    ++outlinePixels;
                } else if (near == 0) {
                    kind = "clear";
                    expected = kClear;
                }
                if (kind && actual != expected) {
                    ADD_FAILURE() << kind << " pixel " << x << "," << y << " is "
                                  << describe(actual);
                    return;
                }
            }
        }
        EXPECT_GT(textPixels, 10);
        EXPECT_GT(outlinePixels, 0);
    }
};

// A fitted text grows by the outline on every side; glyphs keep their
// shape in the text colour, ringed by the outline colour.
TEST_F(TextOutlineTest, OutlineRingsTheGlyphsOfAFittedText) {
    for (int size : {1, 2, 4}) {
        SCOPED_TRACE("outline " + std::to_string(size));
        Image plain = draw("HI", style());
        TextStyle outlined = style();
        outlined.textColor = kGreen;
        outlined.outlineColor = kRed;
        outlined.outlineSize = size;
        Image image = draw("HI", outlined);
        EXPECT_EQ(image.getWidth(), plain.getWidth() + 2 * size);
        EXPECT_EQ(image.getHeight(), plain.getHeight() + 2 * size);
        EXPECT_TRUE(image.isPremultiplied());
        expectOutlineOf(plain, image, size, size);
    }
}

// A given box keeps its size and the text its place in it.
TEST_F(TextOutlineTest, BoxKeepsItsSize) {
    Image plain = draw("HI", style({60, 30}));
    TextStyle outlined = style({60, 30});
    outlined.textColor = kGreen;
    outlined.outlineColor = kRed;
    outlined.outlineSize = 2;
    Image image = draw("HI", outlined);
    EXPECT_EQ(image.getWidth(), 60);
    EXPECT_EQ(image.getHeight(), 30);
    expectOutlineOf(plain, image, 0, 2);
}

// Without an outline the text colour is the coverage times the colour,
// premultiplied; half alpha halves everything.
TEST_F(TextOutlineTest, TextColourIsPremultiplied) {
    Image plain = draw("HI", style());
    TextStyle coloured = style();
    coloured.textColor = {255, 128, 0, 128};
    Image image = draw("HI", coloured);
    ASSERT_EQ(image.getWidth(), plain.getWidth());
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            int ink = coverage(plain, x, y);
            Color4B actual = pixelAt(image, x, y);
            int alpha = (ink * 128 + 127) / 255;
            ASSERT_EQ(actual.a, alpha) << x << "," << y;
            ASSERT_EQ(actual.r, (255 * alpha + 127) / 255) << x << "," << y;
            ASSERT_EQ(actual.b, 0) << x << "," << y;
        }
    }
}

// Outlines of 0 or less draw the plain text; one thicker than the limit is
// refused with a line.
TEST_F(TextOutlineTest, OutlineSizeLimits) {
    Image plain = draw("HI", style());
    for (int size : {0, -3}) {
        TextStyle none = style();
        none.outlineSize = size;
        none.outlineColor = kRed;
        Image image = draw("HI", none);
        EXPECT_TRUE(
            std::equal(plain.getData(), plain.getData() + plain.getDataLength(), image.getData()));
    }
    mobrel_test::CapturedOutput out(1);
    TextStyle thick = style();
    thick.outlineSize = TextRasterizer::kMaxOutline + 1;
    Image image;
    EXPECT_FALSE(TextRasterizer::getInstance()->render("HI", thick, image));
    EXPECT_NE(out.text().find("[label] outline of 65 pixels is thicker than 64"),
              std::string::npos);
    thick.outlineSize = TextRasterizer::kMaxOutline;
    EXPECT_TRUE(TextRasterizer::getInstance()->render("HI", thick, image));
}

TEST(TextStyleEquality, CountsColourAndOutline) {
    TextStyle a;
    TextStyle b;
    EXPECT_EQ(a, b);
    b.textColor = kRed;
    EXPECT_NE(a, b);
    b = a;
    b.outlineSize = 1;
    EXPECT_NE(a, b);
    b = a;
    b.outlineColor = kGreen;
    EXPECT_NE(a, b);
}

} // namespace
