#include "Classes/guiEX/MaskSprite.h"

#include <gtest/gtest.h>

#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"
#include "tests/unit/guiex/WidgetTesting.h"

namespace {

using eng::Color4B;
using mobrel::test::describe;
using mobrel::test::makeTexture;
using mobrel::test::near;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlack{0, 0, 0, 255};
const Color4B kClear{0, 0, 0, 0};

class MaskTest : public mobrel_test::WidgetFrameTest {
protected:
    // A 20 x 20 mask, opaque in its left half and transparent in its right.
    eng::Sprite* halfMask() {
        return eng::Sprite::createWithTexture(makeTexture(20, 20, [](int x, int) {
            return x < 10 ? Color4B{255, 255, 255, 255} : kClear;
        }));
    }

    // A red 20 x 20 picture (anchored at its centre).
    eng::Sprite* redPicture() {
        return eng::Sprite::createWithTexture(makeTexture(20, 20, [](int, int) { return kRed; }));
    }

    // The red picture masked by the half mask, both centred on the mask's
    // centre, the node's origin at (40, 40) of the screen.
    MaskSprite* addMasked(bool inverted) {
        eng::Sprite* picture = redPicture();
        MaskSprite* masked = MaskSprite::create(halfMask(), picture, inverted, {0, 0});
        masked->needsLayout();
        masked->setPosition(40, 40);
        m_scene->addChild(masked);
        return masked;
    }

    void expectColumns(const std::vector<std::pair<int, Color4B>>& columns) {
        m_frame.step();
        for (auto [x, color] : columns)
            EXPECT_TRUE(near(m_frame.pixel(x, 50), color))
                << "x " << x << ": " << describe(m_frame.pixel(x, 50));
    }
};

TEST_F(MaskTest, ThePictureShowsOnlyWhereTheMaskIsOpaque) {
    MaskSprite* masked = addMasked(false);
    EXPECT_EQ(masked->getSprite()->getPosition(), (eng::Vec2{10, 10}));
    expectColumns({{41, kRed}, {49, kRed}, {50, kBlack}, {58, kBlack}, {39, kBlack}});
}

TEST_F(MaskTest, InvertedItShowsOnlyWhereTheMaskIsTransparent) {
    MaskSprite* masked = addMasked(true);
    EXPECT_TRUE(masked->isInverted());
    expectColumns({{41, kBlack}, {49, kBlack}, {50, kRed}, {58, kRed}});
}

// The mask goes where the node goes: the quad is drawn in world space and the
// mask follows the node's transform every frame.
TEST_F(MaskTest, TheMaskMovesWithTheNode) {
    MaskSprite* masked = addMasked(false);
    m_frame.step();
    masked->setPosition(60, 40);
    expectColumns({{61, kRed}, {69, kRed}, {70, kBlack}, {49, kBlack}});
}

// A mask sprite showing part of its texture (a sheet's frame, a label in a
// shared page) masks with that part: the texture's right half, opaque,
// leaves the picture's right half cut as the half mask does.
TEST_F(MaskTest, AMaskShowingPartOfItsTextureMasksWithThatPart) {
    eng::Texture2D* wide = makeTexture(40, 20, [](int x, int) {
        return x < 10 || x >= 20 ? Color4B{255, 255, 255, 255} : kClear;
    });
    eng::Sprite* part = eng::Sprite::createWithTexture(wide, eng::Rect(0, 0, 20, 20), false);
    MaskSprite* masked = MaskSprite::create(part, redPicture(), false, {0, 0});
    masked->needsLayout();
    masked->setPosition(40, 40);
    m_scene->addChild(masked);
    EXPECT_EQ(masked->getSprite()->getPosition(), (eng::Vec2{10, 10}));
    expectColumns({{41, kRed}, {49, kRed}, {50, kBlack}, {58, kBlack}, {39, kBlack}});
}

TEST_F(MaskTest, AnOffsetMaskCutsThePictureWhereItLies) {
    eng::Sprite* picture = redPicture();
    picture->setPosition(10, 10); // 0 .. 20 of the node
    // The mask centred at (5, 10): opaque from x -5 to 5 of the node.
    MaskSprite* masked = MaskSprite::create(halfMask(), picture, false, {5, 10});
    masked->setPosition(40, 40);
    m_scene->addChild(masked);
    expectColumns({{41, kRed}, {44, kRed}, {45, kBlack}, {55, kBlack}});
}

TEST_F(MaskTest, WithoutAMaskTextureNothingIsOpaque) {
    MaskSprite* masked = addMasked(false);
    masked->setMaskTexture(nullptr);
    expectColumns({{45, kBlack}, {55, kBlack}});
    MaskSprite* inverted = addMasked(true);
    inverted->setPosition(40, 10);
    inverted->setMaskTexture(nullptr);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(45, 20), kRed)) << "inverted, everything shows";
}

TEST_F(MaskTest, AReplacedPictureDrawsAsBefore) {
    MaskSprite* masked = addMasked(false);
    eng::Sprite* old = masked->getSprite();
    old->retain();
    eng::Sprite* next = redPicture();
    masked->setSprite(next);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_NE(old->getGLProgramState(), next->getGLProgramState()) << "its own state is back";
    old->setPosition(0, 40);
    old->setAnchorPoint({0, 0});
    m_scene->addChild(old);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(15, 50), kRed)) << "unmasked once out";
    old->release();
}

// From image files, which the textures are made again from.
TEST_F(MaskTest, MasksAgainAfterANewContext) {
    mobrel_test::TempDir dir;
    std::string maskFile = dir.file("mask.png");
    std::string pictureFile = dir.file("picture.png");
    ASSERT_TRUE(mobrel::test::writePng(maskFile, 20, 20, [](int x, int) {
        return x < 10 ? Color4B{255, 255, 255, 255} : kClear;
    }));
    ASSERT_TRUE(mobrel::test::writePng(pictureFile, 20, 20, [](int, int) { return kRed; }));
    MaskSprite* masked = MaskSprite::create(maskFile, pictureFile, false, {0, 0});
    ASSERT_NE(masked, nullptr);
    masked->needsLayout();
    masked->setPosition(40, 40);
    m_scene->addChild(masked);
    expectColumns({{41, kRed}, {49, kRed}, {50, kBlack}});
    eng::Director* director = eng::Director::getInstance();
    ASSERT_TRUE(director->getOpenGLView()->recreateContext());
    director->onContextRecreated();
    expectColumns({{41, kRed}, {49, kRed}, {50, kBlack}});
}

TEST_F(MaskTest, MissingImagesMakeNoNode) {
    EXPECT_EQ(MaskSprite::create("no-such-mask.png", "no-such-picture.png", false, {0, 0}),
              nullptr);
}

TEST_F(MaskTest, ScriptsReadWhatTheySet) {
    openScripts();
    runLua(R"(
        local mask = eng.Sprite:create()
        local masked = MaskSprite:new()
        masked:setMaskLocation(3)
        masked:setTextureLocation(4)
        locations = masked:getMaskLocation() .. ',' .. masked:getTextureLocation()
        missing = tostring(MaskSprite:create('none.png', 'none.png', false, {x = 0, y = 0}) == nil)
    )");
    EXPECT_EQ(luaGlobal("locations"), "3,4");
    EXPECT_EQ(luaGlobal("missing"), "true");
}

// Scripts hear of a missing mask or picture through the engine's assertion.
TEST_F(MaskTest, AMissingSpriteIsAnAssertionForTheScript) {
    openScripts();
    runLua(R"(
        local picture = eng.Sprite:create()
        local ok, message = pcall(function() MaskSprite:create(nil, picture, false, {x = 0, y = 0}) end)
        noMask = tostring(message)
        ok, message = pcall(function() MaskSprite:create(picture, nil, false, {x = 0, y = 0}) end)
        noPicture = tostring(message)
    )");
    EXPECT_NE(luaGlobal("noMask").find("Mask must not be nil."), std::string::npos)
        << luaGlobal("noMask");
    EXPECT_NE(luaGlobal("noPicture").find("onSprite must not be nil."), std::string::npos)
        << luaGlobal("noPicture");
}

} // namespace
