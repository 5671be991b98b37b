/*
 * Draws sprites into a 64x64 frame and reads single pixels back, so placement, cropping, flipping,
 * tinting, blending and draw order are judged by what arrives on screen. A test adds sprites to
 * the fixture's scene, calls render, and then compares points inside the sprite with a colour and
 * points just outside it with the black background. Two directions of y meet here: images and
 * texture rectangles count rows from the top, while positions and pixels read back count from the
 * bottom. Cases in a loop share the scene, so a sprite is removed before the next case unless it
 * is meant to be changed in place.
 */
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Rect;
using eng::Size;
using eng::Sprite;
using eng::Vec2;
using mobrel::test::describe;
using mobrel::test::near;

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kYellow{255, 255, 0, 255};
// The colour of the frame where nothing is drawn, opaque so that fading a sprite over it leaves
// alpha at 255.
const Color4B kBlack{0, 0, 0, 255};
// Fills a sheet around its frame: a wrong rectangle then shows a colour that no quadrant has.
const Color4B kMagenta{255, 0, 255, 255};
const Color4B kWhite{255, 255, 255, 255};

// The picture every sprite test looks at: red top left, green top right,
// blue bottom left, yellow bottom right, of a width x height image.
Color4B Quadrant(int x, int y, int width, int height) {
    bool left = x < width / 2;
    bool top = y < height / 2;
    return top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow);
}

// A pixel of the drawn frame, with y counted up from the bottom.
struct Point {
    int x;
    int y;
};
struct Expected {
    Point at;
    Color4B color;
};

// Counts newline characters, so an unfinished last line is left out.
size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A 64x64 frame with a scene, over a temporary directory holding
// quad.png (16x16 quadrants) and white.png (8x8).
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        eng::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        ASSERT_TRUE(mobrel::test::writePng(m_dir.file("quad.png"), 16, 16,
                                           [](int x, int y) { return Quadrant(x, y, 16, 16); }));
        ASSERT_TRUE(
            mobrel::test::writePng(m_dir.file("white.png"), 8, 8, [](int, int) { return kWhite; }));
        m_scene = eng::Scene::create();
        m_frame.show(m_scene);
    }
    // Both singletons outlive the fixture; left alone, they would hand the next test this one's
    // frames and a search path to a directory that is gone.
    void TearDown() override {
        eng::SpriteFrameCache::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    // With the default anchor the position is the sprite's lower left corner, which keeps the
    // pixel sums in the tests simple. The check is an EXPECT because ASSERT needs a function
    // returning void; callers get null back and have to stop by themselves.
    Sprite* add(Sprite* sprite, Vec2 position, Vec2 anchor = {0, 0}) {
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        sprite->setPosition(position);
        sprite->setAnchorPoint(anchor);
        m_scene->addChild(sprite);
        return sprite;
    }
    void render() { m_frame.step(); }
    // Reads the frame as last drawn, so render() has to come first. A mismatch does not stop the
    // loop, and all the wrong points are reported together.
    void expectPixels(const std::vector<Expected>& pixels) {
        for (const Expected& expected : pixels) {
            Color4B actual = m_frame.pixel(expected.at.x, expected.at.y);
            EXPECT_TRUE(near(actual, expected.color))
                << "at " << expected.at.x << "," << expected.at.y << ": " << describe(actual)
                << ", expected " << describe(expected.color);
        }
    }
    void expectBackground(const std::vector<Point>& points) {
        std::vector<Expected> pixels;
        for (Point point : points)
            pixels.push_back({point, kBlack});
        expectPixels(pixels);
    }
    eng::Renderer* renderer() { return eng::Director::getInstance()->getRenderer(); }

    mobrel::test::GLFrame m_frame{64, 64};
    mobrel_test::TempDir m_dir;
    eng::Scene* m_scene = nullptr;
};

// quad.png at (32, 32): the anchor, scale and rotation place it; the four
// quadrants show where its corners went.
TEST_F(SpriteTest, IsPlacedByAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scale;
        float rotation;
        std::vector<Expected> inside;
        std::vector<Point> outside;
    };
    // The 16x16 picture covers 32 to 48 on both axes from its corner, 16 to 48 when centred and
    // doubled, and 24 to 40 when centred and turned. The outside points lie one or two pixels
    // beyond those edges. The quarter turn takes the red top left corner to the top right, so red
    // is expected at (38, 38).
    const Case cases[] = {
        {"anchor at the corner",
         {0, 0},
         1,
         0,
         {{{34, 46}, kRed}, {{46, 46}, kGreen}, {{34, 34}, kBlue}, {{46, 34}, kYellow}},
         {{30, 40}, {49, 40}, {40, 30}, {40, 49}}},
        {"centred and doubled",
         {0.5f, 0.5f},
         2,
         0,
         {{{18, 46}, kRed}, {{46, 46}, kGreen}, {{18, 18}, kBlue}, {{46, 18}, kYellow}},
         {{14, 32}, {49, 32}, {32, 14}, {32, 49}}},
        {"centred, a quarter turn clockwise",
         {0.5f, 0.5f},
         1,
         90,
         {{{38, 38}, kRed}, {{38, 26}, kGreen}, {{26, 38}, kBlue}, {{26, 26}, kYellow}},
         {{22, 32}, {41, 32}, {32, 22}, {32, 41}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite* sprite = add(Sprite::create("quad.png"), {32, 32}, c.anchor);
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        render();
        expectPixels(c.inside);
        expectBackground(c.outside);
        // The next case expects background where this sprite stands.
        sprite->removeFromParent();
    }
}

TEST_F(SpriteTest, ShowsARectangleOfItsTexture) {
    // Rectangles count from the top of the image, so (8, 0) is the upper right quarter. At 8x8 the
    // sprite ends at 40, and 31 and 41 fall outside.
    Sprite* sprite = add(Sprite::create("quad.png", Rect(8, 0, 8, 8)), {32, 32});
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 8}));
    render();
    expectPixels({{{33, 33}, kGreen}, {{38, 38}, kGreen}});
    expectBackground({{31, 35}, {41, 35}});

    // Left column, lower row: blue. The size stays 8x8, so the same two points can be read again.
    sprite->setTextureRect(Rect(0, 8, 8, 8));
    render();
    expectPixels({{{33, 33}, kBlue}, {{38, 38}, kBlue}});
}

// Later siblings draw on top unless the z-order says otherwise.
TEST_F(SpriteTest, OverlapsByZOrderThenOrderOfArrival) {
    struct Case {
        int redZ;
        int greenZ;
        Color4B top;
    };
    // Red covers 20 to 28 and green 24 to 32 on both axes, so (26, 26) lies in both, while (21,
    // 21) and (30, 30) show that each is drawn at all. In the last case both are negative and the
    // larger, -1, wins.
    const Case cases[] = {{0, 0, kGreen}, {1, 0, kRed}, {0, -1, kRed}, {-2, -1, kGreen}};
    for (const Case& c : cases) {
        SCOPED_TRACE("red z " + std::to_string(c.redZ) + ", green z " + std::to_string(c.greenZ));
        Sprite* red = add(Sprite::create("white.png"), {20, 20});
        Sprite* green = add(Sprite::create("white.png"), {24, 24});
        red->setColor(Color3B::RED);
        green->setColor(Color3B::GREEN);
        // Set after both are in the scene, so the order has to follow a change among children
        // already added.
        red->setLocalZOrder(c.redZ);
        green->setLocalZOrder(c.greenZ);
        render();
        expectPixels({{{26, 26}, c.top}, {{21, 21}, kRed}, {{30, 30}, kGreen}});
        red->removeFromParent();
        green->removeFromParent();
    }
}

// The colour tints the texture; opacity fades it over the black background.
TEST_F(SpriteTest, IsTintedAndFaded) {
    struct Case {
        Color3B color;
        uint8_t opacity;
        Color4B drawn;
    };
    // The drawn channel is colour times opacity / 255 over black: 255 at opacity 64 gives 64.
    // Alpha stays 255 because the opaque background fills in what the sprite leaves.
    const Case cases[] = {
        {{255, 255, 255}, 255, kWhite},
        {{255, 128, 0}, 255, {255, 128, 0, 255}},
        {{255, 255, 255}, 128, {128, 128, 128, 255}},
        {{0, 255, 255}, 64, {0, 64, 64, 255}},
    };
    // One sprite serves all the cases, so a new colour or opacity must also reach a sprite that
    // has been drawn before.
    Sprite* sprite = add(Sprite::create("white.png"), {28, 28});
    ASSERT_NE(sprite, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.drawn));
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        render();
        expectPixels({{{32, 32}, c.drawn}});
    }
}

TEST_F(SpriteTest, FlipsMirrorTheImage) {
    struct Case {
        bool x;
        bool y;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    // Flipping mirrors the picture within the same 16x16 area, so the four points stay put and
    // only the colours change places: in x, red and green swap, and so do blue and yellow.
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue, kYellow},
        {true, false, kGreen, kRed, kYellow, kBlue},
        {false, true, kBlue, kYellow, kRed, kGreen},
        {true, true, kYellow, kBlue, kGreen, kRed},
    };
    Sprite* sprite = add(Sprite::create("quad.png"), {32, 32});
    ASSERT_NE(sprite, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("flipped x ") + (c.x ? "on" : "off") + ", y " +
                     (c.y ? "on" : "off"));
        sprite->setFlippedX(c.x);
        sprite->setFlippedY(c.y);
        EXPECT_EQ(sprite->isFlippedX(), c.x);
        EXPECT_EQ(sprite->isFlippedY(), c.y);
        render();
        expectPixels({{{34, 46}, c.topLeft},
                      {{46, 46}, c.topRight},
                      {{34, 34}, c.bottomLeft},
                      {{46, 34}, c.bottomRight}});
    }
}

// A 16x8 quadrant picture stored 90 degrees clockwise at (40, 4) of a
// magenta sheet texture, trimmed from 24x16 with offset (2, -1). At (10, 10)
// with the anchor at the corner, the trimmed part covers (16, 13)-(32, 21);
// flipped in x the offset mirrors and it covers (12, 13)-(28, 21).
TEST_F(SpriteTest, ShowsARotatedTrimmedFrameOfASheet) {
    ASSERT_TRUE(mobrel::test::writePng(m_dir.file("sheet.png"), 64, 64, [](int x, int y) {
        if (x < 40 || x >= 48 || y < 4 || y >= 20) return kMagenta;
        // Position within the stored picture, 8 columns by 16 rows. Its top right pixel (7, 0)
        // becomes Quadrant(0, 0), the original top left, which is where a clockwise turn puts that
        // corner.
        int storedX = x - 40;
        int storedY = y - 4;
        // Turned back: the stored column is the original row from the bottom.
        return Quadrant(storedY, 7 - storedX, 16, 8);
    }));
    // The rectangle has the upright size 16x8, although the pixels in the sheet take up 8x16.
    const mobrel::test::SheetFrame frame{"turned.png", Rect(40, 4, 16, 8), true,
                                         {2, -1},      {24, 16},           {}};
    struct Case {
        int format;
        bool flippedX;
        std::vector<Expected> inside;
        std::vector<Point> outside;
    };
    // From the left edge: (24 - 16) / 2 + 2 = 6, so the part starts at 10 + 6 = 16. Flipped, the 2
    // left over on the right becomes the left margin and it starts at 12. From the bottom: (16 -
    // 8) / 2 - 1 = 3, so 13. The outside points sit right next to these edges.
    const Case cases[] = {
        {2,
         false,
         {{{20, 19}, kRed}, {{28, 19}, kGreen}, {{20, 15}, kBlue}, {{28, 15}, kYellow}},
         {{15, 17}, {32, 17}, {24, 12}, {24, 21}}},
        {3,
         false,
         {{{20, 19}, kRed}, {{28, 19}, kGreen}, {{20, 15}, kBlue}, {{28, 15}, kYellow}},
         {{15, 17}, {32, 17}, {24, 12}, {24, 21}}},
        {3,
         true,
         {{{16, 19}, kGreen}, {{24, 19}, kRed}, {{16, 15}, kYellow}, {{24, 15}, kBlue}},
         {{11, 17}, {28, 17}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format) + (c.flippedX ? ", flipped" : ""));
        mobrel_test::writeFile(m_dir.file("sheet.plist"),
                               mobrel::test::sheetPlist(c.format, {frame}, "sheet.png"));
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
        Sprite* sprite = add(Sprite::createWithSpriteFrameName("turned.png"), {10, 10});
        ASSERT_NE(sprite, nullptr);
        // The size is that of the untrimmed picture, so anchors and layout do not depend on how a
        // packer cut it.
        EXPECT_EQ(sprite->getContentSize(), (Size{24, 16}));
        EXPECT_TRUE(sprite->isTextureRectRotated());
        sprite->setFlippedX(c.flippedX);
        render();
        expectPixels(c.inside);
        expectBackground(c.outside);
        sprite->removeFromParent();
        // The next case writes another format under the same file name; with the frames still
        // cached the sheet would not be read again.
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
}

TEST_F(SpriteTest, ShowsAndReportsItsSpriteFrame) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage("quad.png");
    ASSERT_NE(texture, nullptr);
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    eng::SpriteFrame* red = eng::SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8));
    // An 8x8 part of a 12x12 picture, moved off centre by (1, 1), so that switching to it changes
    // size and offset as well as the rectangle.
    eng::SpriteFrame* yellow = eng::SpriteFrame::createWithTexture(texture, Rect(8, 8, 8, 8), false,
                                                                   Vec2{1, 1}, Size{12, 12});
    cache->addSpriteFrame(red, "red.png");
    cache->addSpriteFrame(yellow, "yellow.png");

    Sprite* sprite = add(Sprite::createWithSpriteFrameName("red.png"), {30, 30});
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(red));
    EXPECT_FALSE(sprite->isFrameDisplayed(yellow));
    render();
    expectPixels({{{33, 33}, kRed}});

    sprite->setSpriteFrame("yellow.png");
    EXPECT_TRUE(sprite->isFrameDisplayed(yellow));
    EXPECT_EQ(sprite->getContentSize(), (Size{12, 12}));
    // Compared property by property, as the sprite may answer with a frame object other than the
    // one it was given.
    eng::SpriteFrame* shown = sprite->getSpriteFrame();
    EXPECT_EQ(shown->getTexture(), texture);
    EXPECT_EQ(shown->getRect(), yellow->getRect());
    EXPECT_EQ(shown->getOffset(), yellow->getOffset());
    EXPECT_EQ(shown->getOriginalSize(), yellow->getOriginalSize());
    // (12 - 8) / 2 + 1 from the corner: (33, 33) to (41, 41).
    render();
    expectPixels({{{34, 34}, kYellow}, {{40, 40}, kYellow}});
    expectBackground({{32, 36}, {42, 36}});

    mobrel_test::CapturedOutput out(1);
    // An unknown name costs one log line and leaves the sprite as it was, so yellow is still
    // displayed at the end. The second line comes from the failed creation after it.
    sprite->setSpriteFrame("absent.png");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("absent.png"), nullptr);
    std::string log = out.text();
    EXPECT_EQ(LineCount(log), 2u) << log;
    EXPECT_NE(log.find("absent.png"), std::string::npos) << log;
    EXPECT_TRUE(sprite->isFrameDisplayed(yellow));
}

TEST_F(SpriteTest, MissingImageGivesNoSprite) {
    mobrel_test::CapturedOutput out(1);
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    // Giving a rectangle does not get round the missing file: both ways of creating return null
    // and log one line.
    EXPECT_EQ(Sprite::create("absent.png", Rect(0, 0, 4, 4)), nullptr);
    std::string log = out.text();
    EXPECT_EQ(LineCount(log), 2u) << log;
    EXPECT_NE(log.find("absent.png"), std::string::npos) << log;
}

// Covers both ways to be without a texture: never having had one, and having it taken away. The
// scene holds nothing else, so a single draw call would betray either sprite, and (32, 32) lies
// where the cleared one would have been.
TEST_F(SpriteTest, WithoutATextureDrawsNothing) {
    Sprite* empty = add(Sprite::create(), {10, 10});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
    Sprite* cleared = add(Sprite::create("white.png"), {30, 30});
    cleared->setTexture(nullptr);
    render();
    EXPECT_EQ(renderer()->getDrawCalls(), 0u);
    expectBackground({{32, 32}});
}

// Premultiplied textures blend as such and scale colour by opacity; a
// straight-alpha texture blends its alpha; a blend function set by hand
// survives a new texture.
TEST_F(SpriteTest, BlendsAsItsTextureWasMade) {
    const uint8_t halfRed[] = {255, 0, 0, 128};
    eng::Image image;
    ASSERT_TRUE(
        image.initWithRawData(halfRed, sizeof halfRed, 1, 1, eng::Image::Format::RGBA8, false));
    // Made by hand and not through the texture cache, so the test owns the reference from new and
    // gives it up at the end.
    eng::Texture2D* straight = new eng::Texture2D();
    ASSERT_TRUE(straight->initWithImage(&image));
    eng::Texture2D* cached = eng::TextureCache::getInstance()->addImage("white.png");
    ASSERT_TRUE(cached->hasPremultipliedAlpha());

    Sprite* sprite = add(Sprite::createWithTexture(straight, Rect(0, 0, 1, 1)), {30, 30});
    ASSERT_NE(sprite, nullptr);
    // Stretches the single pixel over (30, 30) to (38, 38), so that (33, 33) is well inside.
    sprite->setScale(8);
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    render();
    // Straight alpha blends the destination's alpha too: 0.5 * 0.5 + 1 * 0.5.
    expectPixels({{{33, 33}, {128, 0, 0, 191}}});

    // Until a blend function is set by hand, it follows the texture, and so does the way opacity
    // is applied.
    sprite->setTexture(cached);
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());

    sprite->setBlendFunc(eng::BlendFunc::ADDITIVE);
    sprite->setTexture(straight);
    EXPECT_EQ(sprite->getBlendFunc(), eng::BlendFunc::ADDITIVE);
    // Only the blend function is pinned by setting it; whether opacity scales the colour still
    // goes by the new texture.
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    straight->release();
}

// Sprites of one texture share one program state and one draw call,
// whatever their colours and transforms.
TEST_F(SpriteTest, SpritesOfOneTextureBatchIntoOneDrawCall) {
    for (int i = 0; i < 200; ++i) {
        // Spreads the corners over 60 columns and, by integer division, 50 rows: sprite 125 stands
        // at (5, 31). All 200 corners lie inside the 64x64 frame.
        Sprite* sprite = add(Sprite::create("quad.png"), {float(i % 60), float(i / 4)});
        // i stays below 200, so the cast loses nothing and each sprite has a colour of its own.
        sprite->setColor(Color3B{static_cast<uint8_t>(i), 255, 255});
        sprite->setRotation(static_cast<float>(i));
    }
    render();
    EXPECT_EQ(renderer()->getDrawCalls(), 1u);
    EXPECT_EQ(renderer()->getDrawnQuads(), 200u);
}

} // namespace

namespace {

// The device drops the GL context in the background: sprites of a file, of a
// sheet's rotated frame and of a tinted texture come back with the same
// pixels once the textures and programs are made again.
TEST_F(SpriteTest, DrawsTheSamePixelsAfterANewGLContext) {
    ASSERT_TRUE(mobrel::test::writePng(m_dir.file("sheet.png"), 32, 32,
                                       [](int x, int y) { return Quadrant(x, y, 32, 32); }));
    // Stored turned, the 16x32 frame takes up 32 columns and 16 rows, the upper half of the sheet,
    // which is red and green.
    const mobrel::test::SheetFrame turned{"turned", Rect(0, 0, 16, 32), true, {0, 0}, {16, 32}, {}};
    mobrel_test::writeFile(m_dir.file("sheet.plist"),
                           mobrel::test::sheetPlist(2, {turned}, "sheet.png"));
    ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    // The three sprites cover (2, 2)-(18, 18), (24, 8)-(40, 40) and (50, 50)-(58, 58). None hides
    // another, so a texture that fails to come back shows in the pixels.
    add(Sprite::create("quad.png"), {2, 2});
    add(Sprite::createWithSpriteFrameName("turned"), {24, 8});
    Sprite* tinted = add(Sprite::create("white.png"), {50, 50});
    tinted->setColor({0, 128, 255});
    tinted->setOpacity(200);
    render();
    std::vector<uint8_t> before = m_frame.pixels();

    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->recreateContext());
    // Has to follow recreateContext: textures and programs belong to a context, so they can be
    // made again only once the new one exists.
    eng::Director::getInstance()->onContextRecreated();
    render();
    // The whole frame is compared byte for byte, without the tolerance of near(), since the same
    // scene is drawn twice.
    EXPECT_TRUE(m_frame.pixels() == before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
