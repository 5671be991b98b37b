#include "Classes/guiEX/SpriteWithHue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Color4B;
using mobrel::test::describe;
using mobrel::test::near;

constexpr float kPi = 3.14159265358979f;
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};
// The rounding of a medium-precision matrix product.
constexpr int kTolerance = 3;

eng::Texture2D* plain(Color4B color) {
    return mobrel::test::makeTexture(8, 8, [color](int, int) { return color; });
}

// A hue sprite of the texture with its bottom-left corner at (x, y).
SpriteWithHue* hueSpriteAt(eng::Texture2D* texture, float x, float y, float hue) {
    SpriteWithHue* sprite = SpriteWithHue::createWithTexture(texture);
    EXPECT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(x, y);
    sprite->setHue(hue);
    return sprite;
}

// A 64x16 frame over black: room for four 8x8 sprites side by side, each
// looked at in its middle.
class HueSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        m_scene = eng::Scene::create();
        m_frame.show(m_scene);
    }
    void expectPixel(int slot, Color4B expected, const std::string& what) {
        Color4B actual = m_frame.pixel(slot * 16 + 8, 8);
        EXPECT_TRUE(near(actual, expected, kTolerance))
            << what << ": " << describe(actual) << ", expected " << describe(expected);
    }
    eng::Sprite* white(int slot) {
        eng::Sprite* background = mobrel::test::colorSprite(kWhite, slot * 16 + 4.0f, 4, 8, 8);
        m_scene->addChild(background);
        return background;
    }

    mobrel::test::GLFrame m_frame{64, 16};
    eng::Scene* m_scene = nullptr;
};

// Pure red turns green at 2 pi / 3 and blue at 4 pi / 3; 0 and a full turn
// leave it red. The four draw in one frame, so each keeps its own matrix.
TEST_F(HueSpriteTest, RotationTurnsRedIntoGreenAndBlue) {
    const struct {
        float hue;
        Color4B expected;
    } cases[] = {{0, kRed}, {2 * kPi / 3, kGreen}, {4 * kPi / 3, kBlue}, {2 * kPi, kRed}};
    for (int slot = 0; slot < 4; ++slot)
        m_scene->addChild(hueSpriteAt(plain(kRed), slot * 16 + 4.0f, 4, cases[slot].hue));
    m_frame.step();
    for (int slot = 0; slot < 4; ++slot)
        expectPixel(slot, cases[slot].expected, "hue " + std::to_string(cases[slot].hue));
}

// A half-transparent texel stays half-transparent whatever the hue: over
// white it shows half the rotated colour and half the white.
TEST_F(HueSpriteTest, AlphaIsKept) {
    const Color4B halfRed{128, 0, 0, 128};
    white(0);
    white(1);
    m_scene->addChild(hueSpriteAt(plain(halfRed), 4, 4, 0));
    m_scene->addChild(hueSpriteAt(plain(halfRed), 20, 4, 2 * kPi / 3));
    m_frame.step();
    expectPixel(0, {255, 127, 127, 255}, "hue 0 over white");
    expectPixel(1, {127, 255, 127, 255}, "hue 2pi/3 over white");
}

// At opacity 128 colour and alpha both scale by 128/255 (premultiplied),
// over black and over white; an opacity set before the hue counts too.
TEST_F(HueSpriteTest, OpacityScalesColourAndAlpha) {
    white(1);
    SpriteWithHue* overBlack = hueSpriteAt(plain(kRed), 4, 4, 2 * kPi / 3);
    SpriteWithHue* overWhite = SpriteWithHue::createWithTexture(plain(kRed));
    overWhite->setOpacity(128);
    overWhite->setAnchorPoint({0, 0});
    overWhite->setPosition(20, 4);
    overWhite->setHue(2 * kPi / 3);
    overBlack->setOpacity(128);
    m_scene->addChild(overBlack);
    m_scene->addChild(overWhite);
    m_frame.step();
    expectPixel(0, {0, 128, 0, 255}, "over black");
    expectPixel(1, {127, 255, 127, 255}, "over white");
}

// Tint has no effect: the vertex colour is not used.
TEST_F(HueSpriteTest, TintDoesNotChangeThePicture) {
    SpriteWithHue* sprite = hueSpriteAt(plain(kRed), 4, 4, 0);
    sprite->setColor({0, 0, 255});
    m_scene->addChild(sprite);
    m_frame.step();
    expectPixel(0, kRed, "tinted blue");
}

// A new texture (or frame) keeps the hue program and the angle.
TEST_F(HueSpriteTest, HueSurvivesATextureChange) {
    SpriteWithHue* sprite = hueSpriteAt(plain(kRed), 4, 4, 2 * kPi / 3);
    m_scene->addChild(sprite);
    m_frame.step();
    expectPixel(0, kGreen, "red texture");
    sprite->setTexture(plain(kBlue));
    m_frame.step();
    expectPixel(0, kRed, "blue texture");
    eng::Texture2D* green = plain(kGreen);
    sprite->setSpriteFrame(eng::SpriteFrame::createWithTexture(
        green, eng::Rect(eng::Vec2(), green->getContentSize())));
    m_frame.step();
    expectPixel(0, kBlue, "green frame");
    EXPECT_FLOAT_EQ(sprite->getHue(), 2 * kPi / 3);
}

// Sprites of one texture and one hue share a program state and batch into
// one draw; giving one of them another hue later leaves the others' pixels
// as they were (no shared state is changed under them).
TEST_F(HueSpriteTest, EqualHuesBatchAndAChangedHueLeavesTheOthers) {
    eng::Texture2D* red = plain(kRed);
    std::vector<SpriteWithHue*> sprites;
    for (int slot = 0; slot < 4; ++slot) {
        sprites.push_back(hueSpriteAt(red, slot * 16 + 4.0f, 4, 2 * kPi / 3));
        m_scene->addChild(sprites.back());
    }
    m_frame.step();
    eng::Renderer* renderer = eng::Director::getInstance()->getRenderer();
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    EXPECT_EQ(sprites[0]->getGLProgramState(), sprites[3]->getGLProgramState());

    sprites[1]->setHue(4 * kPi / 3);
    sprites[2]->setOpacity(0);
    m_frame.step();
    EXPECT_EQ(renderer->getDrawCalls(), 3u);
    expectPixel(0, kGreen, "unchanged");
    expectPixel(1, kBlue, "another hue");
    expectPixel(2, kBlack, "transparent");
    expectPixel(3, kGreen, "unchanged");
}

// The program comes back from its kept sources and the uniforms from the
// sprite's state after the GL context is lost (a picture from a file, which
// its texture can load again).
TEST_F(HueSpriteTest, DrawsTheSamePixelsAfterContextLoss) {
    mobrel_test::TempDir dir;
    ASSERT_TRUE(mobrel::test::writePng(dir.file("red.png"), 8, 8, [](int, int) { return kRed; }));
    SpriteWithHue* sprite = SpriteWithHue::create(dir.file("red.png"));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(4, 4);
    sprite->setHue(4 * kPi / 3);
    m_scene->addChild(sprite);
    m_frame.step();
    std::vector<uint8_t> before = m_frame.pixels();
    expectPixel(0, kBlue, "before");
    ASSERT_TRUE(eng::Director::getInstance()->getOpenGLView()->recreateContext());
    eng::Director::getInstance()->onContextRecreated();
    m_frame.step();
    EXPECT_TRUE(m_frame.pixels() == before);
}

// Creation fails cleanly: no texture, no frame, an unknown frame name (with
// the engine's assertion text in the log), a file that does not load.
TEST_F(HueSpriteTest, CreationWithoutAPictureGivesNull) {
    mobrel_test::CapturedOutput out(1);
    EXPECT_EQ(SpriteWithHue::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(SpriteWithHue::createWithTexture(nullptr, eng::Rect(0, 0, 4, 4), false), nullptr);
    EXPECT_EQ(SpriteWithHue::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(SpriteWithHue::createWithSpriteFrameName("no-such.png"), nullptr);
    EXPECT_EQ(SpriteWithHue::create("no-such-file.png"), nullptr);
    EXPECT_EQ(SpriteWithHue::create("no-such-file.png", eng::Rect(0, 0, 4, 4)), nullptr);
    EXPECT_NE(out.text().find("Invalid spriteFrameName: no-such.png"), std::string::npos)
        << out.text();
}

// The matrix itself: the identity at 0, a rotation that keeps grey grey and
// moves red to green at 2 pi / 3, scaled by the opacity.
TEST(HueMatrix, RotatesAroundTheGreyAxis) {
    SpriteWithHue::Matrix m;
    SpriteWithHue::hueMatrix(m, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_NEAR(m[y][x], x == y ? 1 : 0, 1e-6) << y << "," << x;
    SpriteWithHue::hueMatrix(m, 2 * kPi / 3);
    for (int y = 0; y < 3; ++y)
        EXPECT_NEAR(m[y][0] + m[y][1] + m[y][2], 1, 1e-5) << "row " << y << " keeps grey";
    // out[j] = sum over i of m[i][j] * in[i]: red (1, 0, 0) gives row 0.
    EXPECT_NEAR(m[0][0], 0, 1e-5);
    EXPECT_NEAR(m[0][1], 1, 1e-5);
    EXPECT_NEAR(m[0][2], 0, 1e-5);
    SpriteWithHue::premultiplyAlpha(m, 128 / 255.0f);
    EXPECT_NEAR(m[0][1], 128 / 255.0f, 1e-5);
}

} // namespace
