#include "engine/render/ScissorStack.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"

namespace {

using eng::Color4B;
using eng::Rect;
using eng::ScissorStack;
using mobrel::test::colorSprite;
using mobrel::test::describe;
using mobrel::test::GLFrame;

const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

// Clips its children to a rectangle of world points, the way a clipping view
// does: a push before them and a pop after them, in render commands.
class ScissorNode : public eng::Node {
public:
    static ScissorNode* create(Rect rect) {
        auto* node = new ScissorNode(rect);
        node->autorelease();
        return node;
    }
    void visit(eng::Renderer* renderer, const eng::Mat4& transform, uint32_t flags) override {
        m_push.init(0, [this] {
            ScissorStack::getInstance()->push(m_rect,
                                              eng::Director::getInstance()->getOpenGLView());
        });
        renderer->addCommand(&m_push);
        Node::visit(renderer, transform, flags);
        m_pop.init(0, [] { ScissorStack::getInstance()->pop(); });
        renderer->addCommand(&m_pop);
    }

private:
    explicit ScissorNode(Rect rect) : m_rect(rect) {}
    Rect m_rect;
    eng::CustomCommand m_push;
    eng::CustomCommand m_pop;
};

class ScissorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
    }
    void TearDown() override {
        eng::AutoreleasePool::getInstance()->clear();
        ScissorStack::destroyInstance();
    }

    std::string at(int x, int y) const { return describe(frame.pixel(x, y)); }

    GLFrame frame{64, 64};
    mobrel::test::KeptRefs keep;
    eng::Scene* scene = nullptr;
};

struct NestCase {
    const char* name;
    Rect outer;
    Rect inner;
    // Pixels that must show the child, and pixels that must not.
    std::vector<std::pair<int, int>> shown;
    std::vector<std::pair<int, int>> hidden;
};

// A green square over the whole frame inside two nested scissor nodes shows
// in their intersection only; the pops leave the scissor test off, so a
// sprite drawn afterwards (and the next frame's clear) is whole.
TEST_F(ScissorTest, NestedRectanglesIntersect) {
    const NestCase cases[] = {
        {"overlapping",
         {8, 8, 32, 32},
         {24, 24, 32, 32},
         {{24, 24}, {39, 39}},
         {{23, 30}, {30, 23}, {40, 30}, {30, 40}, {50, 50}, {10, 10}}},
        {"inner inside outer",
         {0, 0, 48, 48},
         {16, 16, 8, 8},
         {{16, 16}, {23, 23}},
         {{15, 16}, {24, 20}, {40, 40}}},
        {"disjoint: nothing", {0, 0, 16, 16}, {32, 32, 16, 16}, {}, {{8, 8}, {40, 40}}},
    };
    for (const NestCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScissorNode* outer = ScissorNode::create(c.outer);
        ScissorNode* inner = ScissorNode::create(c.inner);
        inner->addChild(colorSprite(kGreen, 0, 0, 64, 64));
        outer->addChild(inner);
        scene->removeAllChildren();
        scene->addChild(outer);
        scene->addChild(colorSprite({0, 0, 255, 255}, 60, 0, 4, 4));
        frame.step();
        for (auto [x, y] : c.shown)
            EXPECT_EQ(at(x, y), describe(kGreen)) << x << "," << y;
        for (auto [x, y] : c.hidden)
            EXPECT_EQ(at(x, y), describe(kBlack)) << x << "," << y;
        EXPECT_EQ(at(62, 1), describe({0, 0, 255, 255})) << "drawn after the pops";
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(ScissorStack::getInstance()->getDepth(), 0u);
    }
}

// After the inner pop the outer rectangle is in force again.
TEST_F(ScissorTest, PopBringsTheOuterRectangleBack) {
    ScissorNode* outer = ScissorNode::create({0, 0, 32, 64});
    ScissorNode* inner = ScissorNode::create({0, 0, 8, 8});
    inner->addChild(colorSprite({255, 0, 0, 255}, 0, 0, 64, 64));
    outer->addChild(inner);
    outer->addChild(colorSprite(kGreen, 0, 32, 64, 32));
    scene->addChild(outer);
    frame.step();
    EXPECT_EQ(at(4, 4), describe({255, 0, 0, 255}));
    EXPECT_EQ(at(12, 4), describe(kBlack));
    EXPECT_EQ(at(31, 40), describe(kGreen)) << "outer clip, after the inner";
    EXPECT_EQ(at(32, 40), describe(kBlack)) << "outside the outer";
}

// World points become frame pixels with the view's scale (2 here): a square
// of 4..12 points covers pixels 8..24.
TEST_F(ScissorTest, PointsAreScaledToFramePixels) {
    eng::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(
        32, 32, eng::ResolutionPolicy::ExactFit);
    ScissorNode* clip = ScissorNode::create({4, 4, 8, 8});
    clip->addChild(colorSprite(kGreen, 0, 0, 32, 32));
    scene->addChild(clip);
    frame.step();
    EXPECT_EQ(at(8, 8), describe(kGreen));
    EXPECT_EQ(at(23, 23), describe(kGreen));
    EXPECT_EQ(at(7, 12), describe(kBlack));
    EXPECT_EQ(at(24, 12), describe(kBlack));
}

// Clears a render texture when visited: a texture pass among the screen's
// commands.
class ClearTexture : public eng::Node {
public:
    static ClearTexture* create(eng::RenderTexture* texture) {
        auto* node = new ClearTexture(texture);
        node->autorelease();
        return node;
    }
    void visit(eng::Renderer*, const eng::Mat4&, uint32_t) override {
        m_texture->clear(1, 0, 0, 1);
    }

private:
    explicit ClearTexture(eng::RenderTexture* texture) : m_texture(texture) {}
    eng::RenderTexture* m_texture; // the test holds it
};

// A render texture drawn inside a scissor rectangle is not cut by it, and the
// rectangle is back for what follows the texture.
TEST_F(ScissorTest, ARenderTextureIsNotCutByTheScreensRectangle) {
    auto* texture = keep(eng::RenderTexture::create(16, 16));
    ScissorNode* clip = ScissorNode::create({0, 0, 8, 8});
    clip->addChild(ClearTexture::create(texture));
    clip->addChild(colorSprite(kGreen, 0, 0, 64, 64));
    scene->addChild(clip);
    frame.step();
    eng::Image* image = texture->newImage();
    const uint8_t* corner = image->getData() + (15 * 16 + 15) * 4;
    EXPECT_EQ(describe({corner[0], corner[1], corner[2], corner[3]}), describe({255, 0, 0, 255}))
        << "the texture's far corner";
    EXPECT_EQ(at(4, 4), describe(kGreen));
    EXPECT_EQ(at(12, 12), describe(kBlack)) << "the screen's rectangle held after the texture";
}

TEST_F(ScissorTest, PopWithoutPushIsOneLine) {
    mobrel_test::CapturedOutput output(1);
    ScissorStack::getInstance()->pop();
    EXPECT_NE(output.text().find("[scissor] pop without a push"), std::string::npos);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
