#include "engine/scene/RenderTexture.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"
#include "tests/support/PngReference.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Color4B;
using eng::Director;
using eng::Image;
using eng::RenderTexture;
using mobrel::test::describe;
using mobrel::test::GLFrame;

constexpr int kWidth = 32;
constexpr int kHeight = 16;

// The content every texture test draws: a texture whose every texel differs
// from its neighbours (so rows cannot be confused, and a PNG writer has to
// use its row filters), opaque on the left, half transparent (premultiplied)
// in the next columns, clear in the last two. y = 0 is the top row.
Color4B patternAt(int x, int y) {
    if (x >= kWidth - 2) return {0, 0, 0, 0};
    if (x >= 24) return {static_cast<uint8_t>((x - 24) * 16), 64, static_cast<uint8_t>(y * 8), 128};
    return {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 16),
            static_cast<uint8_t>(255 - x - y), 255};
}

eng::Sprite* patternSprite() {
    return mobrel::test::spriteAt(mobrel::test::makeTexture(kWidth, kHeight, patternAt), 0, 0);
}

Color4B pixelOf(const Image* image, int x, int yFromTop) {
    const uint8_t* p =
        image->getData() + (static_cast<size_t>(yFromTop) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Draws `content` into `target` when visited, so that the texture's pass is
// queued in the middle of the screen's own commands.
class DrawIntoTexture : public eng::Node {
public:
    static DrawIntoTexture* create(RenderTexture* target, eng::Node* content) {
        auto* node = new DrawIntoTexture(target, content);
        node->autorelease();
        return node;
    }
    ~DrawIntoTexture() override {
        m_target->release();
        m_content->release();
    }
    void visit(eng::Renderer*, const eng::Mat4&, uint32_t) override {
        m_target->beginWithClear(0, 0, 0, 0);
        m_target->drawNode(m_content);
        m_target->end();
    }

private:
    DrawIntoTexture(RenderTexture* target, eng::Node* content)
        : m_target(target), m_content(content) {
        m_target->retain();
        m_content->retain();
    }
    RenderTexture* m_target;
    eng::Node* m_content;
};

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
    }
    void TearDown() override { eng::AutoreleasePool::getInstance()->clear(); }

    // A texture of the pattern, drawn by the next frame.
    RenderTexture* patternTexture() {
        RenderTexture* texture = keep(RenderTexture::create(kWidth, kHeight));
        texture->beginWithClear(0, 0, 0, 0);
        texture->drawNode(patternSprite());
        texture->end();
        return texture;
    }

    GLFrame frame{64, 64};
    mobrel::test::KeptRefs keep;
    eng::Scene* scene = nullptr;
};

using mobrel_test::DecodedPng;
using mobrel_test::decodeWithReference;

// A node drawn into a texture, under the texture's transform, is drawn on
// screen under its own parent again in the next frame.
TEST_F(RenderTextureTest, NodeOnScreenDrawnIntoATextureKeepsItsPlaceOnScreen) {
    const Color4B green{0, 255, 0, 255};
    eng::Node* panel = eng::Node::create();
    panel->setPosition(20, 4);
    eng::Sprite* square = mobrel::test::colorSprite(green, 0, 0, 4, 4);
    panel->addChild(square);
    scene->addChild(panel);
    frame.step();
    ASSERT_EQ(describe(frame.pixel(21, 5)), describe(green));

    RenderTexture* texture = keep(RenderTexture::create(8, 8));
    texture->beginWithClear(0, 0, 0, 0);
    texture->drawNode(square);
    texture->end();
    Image* image = texture->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(describe(pixelOf(image, 1, 6)), describe(green));
    frame.step();
    EXPECT_EQ(describe(frame.pixel(21, 5)), describe(green));
    EXPECT_NE(describe(frame.pixel(1, 1)), describe(green));
}

// The file is decoded by a reader that shares no code with the writer; every
// pixel must be the pattern, top row first, alpha kept or dropped.
TEST_F(RenderTextureTest, SavedPngHoldsEveryDrawnPixel) {
    RenderTexture* texture = patternTexture();
    frame.step();
    mobrel_test::TempDir dir;
    for (bool withAlpha : {true, false}) {
        SCOPED_TRACE(withAlpha ? "with alpha" : "without alpha");
        std::string path = dir.file(withAlpha ? "rgba.png" : "rgb.png");
        ASSERT_TRUE(texture->saveToFile(path, withAlpha));
        DecodedPng png = decodeWithReference(path);
        int channels = withAlpha ? 4 : 3;
        ASSERT_EQ(png.width, kWidth);
        ASSERT_EQ(png.height, kHeight);
        ASSERT_EQ(png.channels, channels);
        ASSERT_EQ(png.rows.size(), static_cast<size_t>(kHeight));
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Color4B expected = patternAt(x, y);
                const uint8_t* got = &png.rows[y][x * channels];
                Color4B actual(got[0], got[1], got[2], withAlpha ? got[3] : 255);
                if (!withAlpha) expected.a = 255;
                ASSERT_EQ(describe(actual), describe(expected)) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(RenderTextureTest, SaveToAnUnwritablePathFailsWithALine) {
    RenderTexture* texture = patternTexture();
    frame.step();
    mobrel_test::CapturedOutput output(1);
    EXPECT_FALSE(texture->saveToFile("/nonexistent-dir/out.png"));
    EXPECT_NE(output.text().find("/nonexistent-dir/out.png"), std::string::npos);
}

// GL keeps the texture bottom-up; the image must not. Read after the frame,
// or at once (the queued pass is rendered first).
TEST_F(RenderTextureTest, NewImageTopRowIsTheTopOfTheContent) {
    for (bool afterFrame : {true, false}) {
        SCOPED_TRACE(afterFrame ? "after the frame" : "right after end()");
        RenderTexture* texture = patternTexture();
        if (afterFrame) frame.step();
        Image* image = texture->newImage();
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->getWidth(), kWidth);
        ASSERT_EQ(image->getHeight(), kHeight);
        EXPECT_TRUE(image->isPremultiplied());
        for (int y : {0, 1, kHeight - 1})
            for (int x : {0, 5, 25, kWidth - 1})
                EXPECT_EQ(describe(pixelOf(image, x, y)), describe(patternAt(x, y)))
                    << "pixel " << x << "," << y;
    }
}

// The texture's sprite shows the content upright where the node stands
// (centred on its position, like a sprite).
TEST_F(RenderTextureTest, OnScreenTheContentIsTheRightWayUp) {
    RenderTexture* texture = patternTexture();
    texture->setPosition(20 + kWidth / 2.0f, 10 + kHeight / 2.0f);
    scene->addChild(texture);
    frame.step();
    for (int y : {0, 7, kHeight - 1}) {
        for (int x : {0, 9, 20}) {
            // Screen rows count from the bottom.
            Color4B actual = frame.pixel(20 + x, 10 + kHeight - 1 - y);
            EXPECT_EQ(describe(actual), describe(patternAt(x, y))) << "pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(describe(frame.pixel(19, 10)), describe({0, 0, 0, 255})) << "left of the texture";
}

struct ClearCase {
    const char* name;
    float r, g, b, a;
    Color4B expected;
};

TEST_F(RenderTextureTest, BeginWithClearFillsEveryPixel) {
    const ClearCase cases[] = {
        {"opaque red", 1, 0, 0, 1, {255, 0, 0, 255}},
        {"transparent", 0, 0, 0, 0, {0, 0, 0, 0}},
        {"half values round to nearest", 0.5f, 0.25f, 1, 0.5f, {128, 64, 255, 128}},
        {"out of range is clamped", 255, -1, 2, 255, {255, 0, 255, 255}},
    };
    RenderTexture* texture = keep(RenderTexture::create(8, 8));
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        texture->beginWithClear(c.r, c.g, c.b, c.a);
        texture->end();
        frame.step();
        Image* image = texture->newImage();
        for (int y : {0, 7})
            for (int x : {0, 7})
                EXPECT_EQ(describe(pixelOf(image, x, y)), describe(c.expected));
    }
}

// begin() keeps the content; two passes in one frame (a clear, then drawing)
// both happen, in order.
TEST_F(RenderTextureTest, PassesAddToTheContentInQueueOrder) {
    RenderTexture* texture = keep(RenderTexture::create(16, 16));
    texture->clear(1, 0, 0, 1);
    texture->begin();
    texture->drawNode(mobrel::test::colorSprite({0, 0, 255, 255}, 0, 0, 4, 4));
    texture->end();
    frame.step();
    Image* image = texture->newImage();
    EXPECT_EQ(describe(pixelOf(image, 0, 15)), describe({0, 0, 255, 255})) << "bottom left";
    EXPECT_EQ(describe(pixelOf(image, 4, 15)), describe({255, 0, 0, 255})) << "beside it";

    texture->begin();
    texture->drawNode(mobrel::test::colorSprite({0, 255, 0, 255}, 12, 12, 4, 4));
    texture->end();
    frame.step();
    image = texture->newImage();
    EXPECT_EQ(describe(pixelOf(image, 15, 0)), describe({0, 255, 0, 255})) << "top right, new";
    EXPECT_EQ(describe(pixelOf(image, 0, 15)), describe({0, 0, 255, 255})) << "kept";
}

// A pass queued in the middle of the scene: what the scene draws after it
// lands on the screen with the screen's projection and viewport, and the
// texture shown later in the same frame already has the content.
TEST_F(RenderTextureTest, TheScreenIsDrawnNormallyAroundAPass) {
    RenderTexture* texture = keep(RenderTexture::create(16, 16));
    eng::Node* content = mobrel::test::colorSprite({255, 0, 0, 255}, 8, 8, 8, 8);
    scene->addChild(mobrel::test::colorSprite({0, 0, 255, 255}, 0, 0, 8, 8));
    scene->addChild(DrawIntoTexture::create(texture, content));
    scene->addChild(mobrel::test::colorSprite({0, 255, 0, 255}, 48, 48, 16, 16));
    texture->setPosition(32, 32); // covers 24..40
    scene->addChild(texture);
    frame.step();

    EXPECT_EQ(describe(frame.pixel(4, 4)), describe({0, 0, 255, 255})) << "drawn before";
    EXPECT_EQ(describe(frame.pixel(50, 50)), describe({0, 255, 0, 255})) << "drawn after";
    EXPECT_EQ(describe(frame.pixel(63, 63)), describe({0, 255, 0, 255})) << "far corner";
    EXPECT_EQ(describe(frame.pixel(36, 36)), describe({255, 0, 0, 255})) << "texture, top right";
    EXPECT_EQ(describe(frame.pixel(28, 28)), describe({0, 0, 0, 255})) << "texture, clear part";
    EXPECT_EQ(describe(frame.pixel(12, 12)), describe({0, 0, 0, 255})) << "content not on screen";
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
}

// The depth-stencil buffer is there and beginWithClear sets its stencil
// value: content tested against that value draws only when it matches.
TEST_F(RenderTextureTest, StencilIsClearedToTheGivenValue) {
    for (int stencil : {5, 0}) {
        SCOPED_TRACE(stencil);
        RenderTexture* texture = keep(RenderTexture::create(8, 8));
        eng::Renderer* renderer = Director::getInstance()->getRenderer();
        eng::CustomCommand on;
        eng::CustomCommand off;
        on.init(0, [] {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 5, 0xff);
        });
        off.init(0, [] { glDisable(GL_STENCIL_TEST); });
        texture->beginWithClear(0, 0, 0, 0, 1, stencil);
        renderer->addCommand(&on);
        texture->drawNode(mobrel::test::colorSprite({255, 255, 255, 255}, 0, 0, 8, 8));
        renderer->addCommand(&off);
        texture->end();
        Image* image = texture->newImage();
        Color4B expected = stencil == 5 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
        EXPECT_EQ(describe(pixelOf(image, 3, 3)), describe(expected));
    }
}

// Points times the view's scale: a 16x8 point texture on a view of 2 pixels
// per point holds 32x16 pixels, and content keeps its size in points.
TEST_F(RenderTextureTest, PixelsAreThePointsTimesTheViewScale) {
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        32, 32, eng::ResolutionPolicy::ExactFit);
    RenderTexture* texture = keep(RenderTexture::create(16, 8));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 32);
    EXPECT_EQ(texture->getPixelsHigh(), 16);
    texture->beginWithClear(0, 0, 0, 0);
    texture->drawNode(mobrel::test::colorSprite({0, 0, 255, 255}, 0, 0, 4, 4));
    texture->end();
    Image* image = texture->newImage();
    ASSERT_EQ(image->getWidth(), 32);
    EXPECT_EQ(describe(pixelOf(image, 7, 15)), describe({0, 0, 255, 255})) << "inside 8x8 pixels";
    EXPECT_EQ(describe(pixelOf(image, 8, 15)), describe({0, 0, 0, 0})) << "right of it";
    EXPECT_EQ(describe(pixelOf(image, 7, 7)), describe({0, 0, 0, 0})) << "above it";
}

struct BadRequest {
    const char* name;
    int width;
    int height;
    eng::Texture2D::PixelFormat format;
};

TEST_F(RenderTextureTest, ImpossibleRequestsGiveNullAndOneLine) {
    using Format = eng::Texture2D::PixelFormat;
    const BadRequest requests[] = {
        {"zero width", 0, 16, Format::RGBA8888},
        {"zero height", 16, 0, Format::RGBA8888},
        {"negative", -4, 4, Format::RGBA8888},
        {"beyond the driver's maximum", 100000, 4, Format::RGBA8888},
        {"a format nothing draws into", 16, 16, Format::A8},
    };
    for (const BadRequest& request : requests) {
        SCOPED_TRACE(request.name);
        mobrel_test::CapturedOutput output(1);
        EXPECT_EQ(RenderTexture::create(request.width, request.height, request.format), nullptr);
        std::string text = output.text();
        EXPECT_NE(text.find("[RenderTexture]"), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line: " << text;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(RenderTextureTest, UnpairedCallsAreLoggedAndChangeNothing) {
    RenderTexture* texture = keep(RenderTexture::create(8, 8));
    texture->clear(0, 1, 0, 1);
    mobrel_test::CapturedOutput output(1);
    texture->end();
    texture->drawNode(mobrel::test::colorSprite({255, 0, 0, 255}, 0, 0, 8, 8));
    texture->begin();
    texture->begin();
    texture->end();
    std::string text = output.text();
    EXPECT_NE(text.find("end without begin"), std::string::npos) << text;
    EXPECT_NE(text.find("drawNode outside begin/end"), std::string::npos) << text;
    EXPECT_NE(text.find("begin while already begun"), std::string::npos) << text;
    frame.step();
    EXPECT_EQ(describe(pixelOf(texture->newImage(), 4, 4)), describe({0, 255, 0, 255}));
}

// After a new GL context the texture works again from empty: the framebuffer
// and renderbuffer are made anew (the content is gone with the old context).
TEST_F(RenderTextureTest, ANewContextGivesAnEmptyWorkingTexture) {
    RenderTexture* texture = patternTexture();
    texture->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    scene->addChild(texture);
    frame.step();
    ASSERT_TRUE(Director::getInstance()->getOpenGLView()->recreateContext());
    Director::getInstance()->onContextRecreated();

    Image* image = texture->newImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(describe(pixelOf(image, 0, 0)), describe({0, 0, 0, 0}));
    EXPECT_EQ(describe(pixelOf(image, 20, 10)), describe({0, 0, 0, 0}));

    texture->clear(0, 0, 1, 1);
    frame.step();
    EXPECT_EQ(describe(pixelOf(texture->newImage(), 3, 3)), describe({0, 0, 255, 255}));
    EXPECT_EQ(describe(frame.pixel(3, 3)), describe({0, 0, 255, 255})) << "on screen";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
