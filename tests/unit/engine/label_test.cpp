#include "engine/scene/LabelTTF.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"
#include "tests/support/ShownTexture.h"

namespace {

using eng::Color3B;
using eng::LabelTTF;
using eng::Size;
using eng::TextHAlignment;
using eng::TextVAlignment;
using mobrel::test::GLFrame;
using mobrel::test::shownBy;
using mobrel::test::ShownTexture;

constexpr int kWidth = 200;
constexpr int kHeight = 100;

// Pixels of the frame with clear ink over the black clear colour.
struct Ink {
    int left = kWidth;
    int bottom = kHeight;
    int right = -1; // exclusive
    int top = -1;
    int brightest[3] = {0, 0, 0}; // per channel, over the ink

    bool empty() const { return right < 0; }
};

// The ink among columns [fromX, toX) of the frame's pixels (rows bottom up).
Ink inkOf(const std::vector<uint8_t>& pixels, int fromX = 0, int toX = kWidth) {
    Ink ink;
    for (int y = 0; y < kHeight; ++y)
        for (int x = fromX; x < toX; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 4];
            if (std::max({p[0], p[1], p[2]}) <= 24) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.bottom = std::min(ink.bottom, y);
            ink.top = std::max(ink.top, y + 1);
            for (int c = 0; c < 3; ++c)
                ink.brightest[c] = std::max<int>(ink.brightest[c], p[c]);
        }
    return ink;
}

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
    }

    // A scene with the label centred in the frame, one frame drawn.
    void show(LabelTTF* label) {
        eng::Scene* scene = eng::Scene::create();
        label->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(label);
        m_frame.show(scene);
        m_frame.step();
    }

    GLFrame m_frame{kWidth, kHeight};
};

// Chinese text in a Latin font name draws inside the label's box, both
// characters of it, and nothing outside.
TEST_F(LabelTest, ChineseTextInksItsBoundingBoxOnly) {
    LabelTTF* label = LabelTTF::create("中文", "Arial", 24);
    ASSERT_NE(label, nullptr);
    show(label);
    eng::Rect box = label->getBoundingBox();
    ASSERT_GT(box.size.width, 40);
    ASSERT_GT(box.size.height, 20);

    std::vector<uint8_t> pixels = m_frame.pixels();
    Ink ink = inkOf(pixels);
    ASSERT_FALSE(ink.empty());
    // One pixel of slack for filtering at the box's edges.
    EXPECT_GE(ink.left, box.getMinX() - 1);
    EXPECT_LE(ink.right, box.getMaxX() + 1);
    EXPECT_GE(ink.bottom, box.getMinY() - 1);
    EXPECT_LE(ink.top, box.getMaxY() + 1);
    int middle = static_cast<int>(box.getMidX());
    EXPECT_FALSE(inkOf(pixels, static_cast<int>(box.getMinX()), middle).empty());
    EXPECT_FALSE(inkOf(pixels, middle, static_cast<int>(box.getMaxX())).empty());
    // White text at full opacity.
    EXPECT_GT(ink.brightest[0], 200);
    EXPECT_EQ(ink.brightest[0], ink.brightest[1]);
    EXPECT_EQ(ink.brightest[0], ink.brightest[2]);
}

// The sprite's colour tints the white text; its opacity fades it.
TEST_F(LabelTest, ColourAndOpacityTintTheText) {
    const struct {
        Color3B color;
        uint8_t opacity;
        int red, green, blue; // the brightest ink expected per channel
    } cases[] = {
        {{255, 0, 0}, 255, 255, 0, 0},
        {{0, 255, 0}, 255, 0, 255, 0},
        {{0, 0, 255}, 128, 0, 0, 128},
        {{255, 255, 255}, 64, 64, 64, 64},
    };
    LabelTTF* label = LabelTTF::create("Label 中", "sans-serif", 30);
    show(label);
    for (const auto& c : cases) {
        label->setColor(c.color);
        label->setOpacity(c.opacity);
        m_frame.step();
        Ink ink = inkOf(m_frame.pixels());
        ASSERT_FALSE(ink.empty()) << int(c.opacity);
        EXPECT_NEAR(ink.brightest[0], c.red, 3);
        EXPECT_NEAR(ink.brightest[1], c.green, 3);
        EXPECT_NEAR(ink.brightest[2], c.blue, 3);
    }
}

// After a new GL context the label's texture draws its text again.
TEST_F(LabelTest, DrawsTheSamePixelsAfterContextLoss) {
    LabelTTF* label = LabelTTF::create("中文 Label", "Arial", 20);
    label->setColor({255, 200, 0});
    show(label);
    std::vector<uint8_t> before = m_frame.pixels();
    ASSERT_FALSE(inkOf(before).empty());

    ASSERT_TRUE(eng::Director::getInstance()->getOpenGLView()->recreateContext());
    eng::Director::getInstance()->onContextRecreated();
    m_frame.step();
    EXPECT_TRUE(m_frame.pixels() == before);
}

// The texture is drawn again when the text or its style changes, and only
// then: not per frame, not for a value set again, not for a colour.
TEST_F(LabelTest, RedrawsOnlyWhenTextOrStyleChanges) {
    const struct {
        const char* what;
        std::function<void(LabelTTF*)> set;
        bool redraws;
    } cases[] = {
        {"same text", [](LabelTTF* l) { l->setString("Label"); }, false},
        {"same font", [](LabelTTF* l) { l->setFontName("Arial"); }, false},
        {"same size", [](LabelTTF* l) { l->setFontSize(24); }, false},
        {"same box", [](LabelTTF* l) { l->setDimensions(Size()); }, false},
        {"same alignment", [](LabelTTF* l) { l->setHorizontalAlignment(TextHAlignment::LEFT); },
         false},
        {"colour",
         [](LabelTTF* l) {
             l->setColor({200, 100, 50});
         },
         false},
        {"text", [](LabelTTF* l) { l->setString("Label 2"); }, true},
        {"font", [](LabelTTF* l) { l->setFontName("DejaVu Serif"); }, true},
        {"size", [](LabelTTF* l) { l->setFontSize(20); }, true},
        {"box",
         [](LabelTTF* l) {
             l->setDimensions({120, 40});
         },
         true},
        {"horizontal alignment",
         [](LabelTTF* l) { l->setHorizontalAlignment(TextHAlignment::RIGHT); }, true},
        {"vertical alignment", [](LabelTTF* l) { l->setVerticalAlignment(TextVAlignment::BOTTOM); },
         true},
    };
    for (const auto& c : cases) {
        LabelTTF* label = LabelTTF::create("Label", "Arial", 24);
        show(label);
        ASSERT_NE(label->getTexture(), nullptr);
        ShownTexture drawn = shownBy(label);
        c.set(label);
        m_frame.step();
        m_frame.step();
        EXPECT_EQ(shownBy(label) != drawn, c.redraws) << c.what;
        EXPECT_FALSE(inkOf(m_frame.pixels()).empty()) << c.what;
    }
}

// The content size is the box when there is one, the text's size otherwise.
TEST_F(LabelTest, ContentSizeFollowsTheBoxOrTheText) {
    LabelTTF* boxed = LabelTTF::create("Label", "Arial", 20, {120, 40}, TextHAlignment::CENTER,
                                       TextVAlignment::BOTTOM);
    EXPECT_EQ(boxed->getContentSize(), (Size{120, 40}));
    EXPECT_EQ(boxed->getString(), "Label");
    EXPECT_EQ(boxed->getFontName(), "Arial");
    EXPECT_EQ(boxed->getFontSize(), 20);
    EXPECT_EQ(boxed->getDimensions(), (Size{120, 40}));
    EXPECT_EQ(boxed->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(boxed->getVerticalAlignment(), TextVAlignment::BOTTOM);

    LabelTTF* fitted = LabelTTF::create("Label", "Arial", 20);
    Size one = fitted->getContentSize();
    EXPECT_GT(one.width, 30);
    EXPECT_GE(one.height, 20);
    fitted->setString("Label\nLabel");
    EXPECT_EQ(fitted->getContentSize(), (Size{one.width, 2 * one.height}));
    fitted->setDimensions({60, 0});
    EXPECT_EQ(fitted->getContentSize(), (Size{60, 2 * one.height}));
}

// Empty text, and text that cannot be drawn, show nothing at all.
TEST_F(LabelTest, EmptyOrInvalidTextShowsNothing) {
    LabelTTF* empty = LabelTTF::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getString(), "");
    EXPECT_EQ(empty->getContentSize(), Size());
    EXPECT_EQ(empty->getTexture(), nullptr);

    LabelTTF* label = LabelTTF::create("Label", "Arial", 24);
    show(label);
    ASSERT_FALSE(inkOf(m_frame.pixels()).empty());

    label->setString("");
    m_frame.step();
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_TRUE(inkOf(m_frame.pixels()).empty());

    mobrel_test::CapturedOutput output(1);
    label->setString("ab\xC0\xAF");
    m_frame.step();
    EXPECT_EQ(output.text(), "[label] invalid UTF-8 text\n");
    EXPECT_EQ(label->getString(), "ab\xC0\xAF");
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_TRUE(inkOf(m_frame.pixels()).empty());
}

} // namespace
