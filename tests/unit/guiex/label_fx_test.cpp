#include "Classes/guiEX/LabelFX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"
#include "tests/support/ShownTexture.h"

namespace {

using eng::Color4B;
using eng::TextHAlignment;
using eng::TextVAlignment;
using mobrel::test::near;

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

// Where the pixels of one colour lie in a frame.
struct Area {
    int count = 0;
    int left = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MAX;
    int top = INT_MIN;
};

Area areaOf(const mobrel::test::GLFrame& frame, Color4B color, int tolerance = 8) {
    Area area;
    std::vector<uint8_t> pixels = frame.pixels();
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const uint8_t* p = &pixels[(size_t(y) * frame.width() + x) * 4];
            if (!near({p[0], p[1], p[2], p[3]}, color, tolerance)) continue;
            ++area.count;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.bottom = std::min(area.bottom, y);
            area.top = std::max(area.top, y);
        }
    }
    return area;
}

LabelFX* label(const std::string& text, int shadowSize, Color4B shadow = kRed) {
    return LabelFX::create(text, "Arial", 24, {}, TextHAlignment::LEFT, TextVAlignment::TOP,
                           shadowSize, shadow);
}

// A 96x40 frame over black; labels sit with their bottom-left corner at
// (4, 4).
class LabelFXTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        m_scene = eng::Scene::create();
        m_frame.show(m_scene);
    }
    LabelFX* show(LabelFX* shown) {
        EXPECT_NE(shown, nullptr);
        shown->setAnchorPoint({0, 0});
        shown->setPosition(4, 4);
        m_scene->addChild(shown);
        m_frame.step();
        return shown;
    }
    Area area(Color4B color, int tolerance = 8) const { return areaOf(m_frame, color, tolerance); }

    mobrel::test::GLFrame m_frame{96, 40};
    eng::Scene* m_scene = nullptr;
};

// The glyphs in the text colour, ringed by a 2-pixel outline in the shadow
// colour that reaches about 2 pixels past them on each side.
TEST_F(LabelFXTest, OutlineSurroundsTheGlyphs) {
    LabelFX* outlined = label("HI", 2);
    outlined->setColor({0, 255, 0});
    show(outlined);
    Area text = area(kGreen);
    Area outline = area(kRed);
    ASSERT_GT(text.count, 20);
    ASSERT_GT(outline.count, 20);
    EXPECT_NEAR(text.left - outline.left, 2, 1);
    EXPECT_NEAR(outline.right - text.right, 2, 1);
    EXPECT_NEAR(text.bottom - outline.bottom, 2, 1);
    EXPECT_NEAR(outline.top - text.top, 2, 1);
    // The label's size is its texture's, outline included.
    LabelFX* plain = label("HI", 0);
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
}

TEST_F(LabelFXTest, ShadowSizeZeroDrawsPlainText) {
    for (int size : {0, -1}) {
        SCOPED_TRACE(size);
        LabelFX* plain = show(label("HI", size));
        EXPECT_GT(area({255, 255, 255, 255}).count, 20);
        EXPECT_EQ(area(kRed).count, 0);
        EXPECT_EQ(plain->getOutlineSize(), 0);
        plain->removeFromParent();
    }
}

// An empty text draws nothing, outline or not; its first text comes with
// the outline at once.
TEST_F(LabelFXTest, EmptyTextDrawsNothing) {
    LabelFX* empty = show(label("", 2));
    EXPECT_EQ(empty->getContentSize().width, 0);
    EXPECT_EQ(empty->getContentSize().height, 0);
    EXPECT_EQ(area(kBlack).count, m_frame.width() * m_frame.height());
    empty->setString("HI");
    EXPECT_EQ(empty->getOutlineSize(), 2);
    m_frame.step();
    EXPECT_GT(area(kRed).count, 20);
    empty->setString("");
    m_frame.step();
    EXPECT_EQ(area(kBlack).count, m_frame.width() * m_frame.height());
}

// A new shadow colour waits for the next draw, then recolours the outline
// without a change of text.
TEST_F(LabelFXTest, ShadowColourTakesEffectOnTheNextFrame) {
    LabelFX* outlined = show(label("HI", 2));
    ASSERT_GT(area(kRed).count, 20);
    mobrel::test::ShownTexture before = mobrel::test::shownBy(outlined);
    outlined->setShadowColor(kBlue);
    EXPECT_TRUE(mobrel::test::shownBy(outlined) == before) << "nothing drawn before the frame";
    EXPECT_EQ(outlined->getShadowColor(), kBlue);
    m_frame.step();
    EXPECT_EQ(area(kRed).count, 0);
    EXPECT_GT(area(kBlue).count, 20);
    EXPECT_EQ(outlined->getString(), "HI");
}

// The same text again leaves the drawn texture alone; another text draws anew.
TEST_F(LabelFXTest, SameTextDoesNotRedraw) {
    mobrel::test::KeptRefs kept;
    LabelFX* outlined = show(label("HI", 2));
    kept(outlined->getTexture());
    mobrel::test::ShownTexture drawn = mobrel::test::shownBy(outlined);
    outlined->setString("HI");
    m_frame.step();
    EXPECT_TRUE(mobrel::test::shownBy(outlined) == drawn);
    outlined->setString("HII");
    EXPECT_TRUE(mobrel::test::shownBy(outlined) != drawn);
}

// setColor recolours the text, not the outline, and the size follows the
// texture on the next frame; setColor2 only changes the node's colour.
TEST_F(LabelFXTest, ColourChangesTheTextOnly) {
    LabelFX* outlined = show(label("HI", 2));
    int outline = area(kRed).count;
    outlined->setColor({0, 0, 255});
    m_frame.step();
    EXPECT_GT(area(kBlue).count, 20);
    EXPECT_EQ(area({255, 255, 255, 255}).count, 0);
    EXPECT_NEAR(area(kRed).count, outline, outline / 10);
    EXPECT_EQ(outlined->getContentSize(), outlined->getTextureRect().size);

    std::vector<uint8_t> blue = m_frame.pixels();
    outlined->setColor2({0, 255, 0}, {255, 255, 0});
    m_frame.step();
    EXPECT_EQ(outlined->getColor(), (eng::Color3B{0, 255, 0}));
    EXPECT_TRUE(m_frame.pixels() == blue) << "setColor2 keeps the text's colour";
    EXPECT_STREQ(outlined->description(), "");
}

// Opacity fades text and outline alike, once: a colour set at half opacity
// does not fade the text a second time.
TEST_F(LabelFXTest, OpacityFadesTextAndOutlineOnce) {
    LabelFX* outlined = show(label("HI", 2));
    outlined->setOpacity(128);
    outlined->setColor({0, 255, 0});
    m_frame.step();
    EXPECT_GT(area({0, 128, 0, 255}, 4).count, 20);
    EXPECT_GT(area({128, 0, 0, 255}, 4).count, 20);
    EXPECT_EQ(area(kGreen, 4).count, 0);
}

// Scripts make labels with `new` and initWithString; the outline comes with
// the first frame.
TEST_F(LabelFXTest, NewThenInitWithString) {
    auto* made = new LabelFX();
    made->autorelease();
    EXPECT_TRUE(made->initWithString("HI", "Arial", 24, {}, TextHAlignment::LEFT,
                                     TextVAlignment::TOP, 2, kBlue));
    show(made);
    EXPECT_GT(area(kBlue).count, 20);
    EXPECT_GT(area({255, 255, 255, 255}).count, 20);
}

TEST_F(LabelFXTest, DrawsTheSamePixelsAfterContextLoss) {
    LabelFX* outlined = label("HI", 2);
    outlined->setColor({0, 255, 0});
    show(outlined);
    std::vector<uint8_t> before = m_frame.pixels();
    ASSERT_TRUE(eng::Director::getInstance()->getOpenGLView()->recreateContext());
    eng::Director::getInstance()->onContextRecreated();
    m_frame.step();
    EXPECT_TRUE(m_frame.pixels() == before);
}

} // namespace
