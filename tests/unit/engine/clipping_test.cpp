#include "engine/scene/ClippingNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"

namespace {

using eng::ClippingNode;
using eng::Color4B;
using mobrel::test::colorSprite;
using mobrel::test::describe;
using mobrel::test::GLFrame;

const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

// A 32x32 stencil sprite at (16, 16): the left half fully transparent, the
// right half opaque white (which must never be seen).
eng::Sprite* halfClearStencil() {
    eng::Texture2D* texture = mobrel::test::makeTexture(32, 32, [](int x, int) {
        return x < 16 ? Color4B{0, 0, 0, 0} : Color4B{255, 255, 255, 255};
    });
    return mobrel::test::spriteAt(texture, 16, 16);
}

class ClippingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
    }
    void TearDown() override { eng::AutoreleasePool::getInstance()->clear(); }

    // A clipping node over the whole frame whose child is a green square
    // filling it.
    ClippingNode* greenClip(eng::Node* stencil) {
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->addChild(colorSprite(kGreen, 0, 0, 64, 64));
        return clip;
    }

    std::string at(int x, int y) const { return describe(frame.pixel(x, y)); }

    GLFrame frame{64, 64};
    mobrel::test::KeptRefs keep;
    eng::Scene* scene = nullptr;
};

struct ThresholdCase {
    const char* name;
    float threshold;
    bool inverted;
    // What shows in the stencil's clear half, its opaque half, and outside it.
    Color4B clearHalf;
    Color4B opaqueHalf;
    Color4B outside;
};

TEST_F(ClippingTest, AlphaThresholdDecidesWhichStencilPixelsCount) {
    const ThresholdCase cases[] = {
        {"threshold 1: the whole quad", 1, false, kGreen, kGreen, kBlack},
        {"threshold 1, inverted", 1, true, kBlack, kBlack, kGreen},
        {"threshold 0.5: the opaque half", 0.5f, false, kBlack, kGreen, kBlack},
        {"threshold 0.5, inverted", 0.5f, true, kGreen, kBlack, kGreen},
        {"threshold 0: alpha above 0", 0, false, kBlack, kGreen, kBlack},
    };
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* stencil = halfClearStencil();
        eng::GLProgramState* own = stencil->getGLProgramState();
        ClippingNode* clip = greenClip(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        scene->removeAllChildren();
        scene->addChild(clip);
        frame.step();
        EXPECT_EQ(at(20, 20), describe(c.clearHalf)) << "clear half";
        EXPECT_EQ(at(31, 47), describe(c.clearHalf)) << "clear half, its last column";
        EXPECT_EQ(at(32, 16), describe(c.opaqueHalf)) << "opaque half, its first column";
        EXPECT_EQ(at(44, 40), describe(c.opaqueHalf)) << "opaque half";
        EXPECT_EQ(at(8, 8), describe(c.outside)) << "outside";
        EXPECT_EQ(at(48, 48), describe(c.outside)) << "just outside the top right";
        EXPECT_EQ(stencil->getGLProgramState(), own) << "the stencil's own state is back";
    }
}

// Inner clipping shows the intersection of both stencils, inverted the outer
// minus the inner; a sprite drawn after them is not clipped at all.
TEST_F(ClippingTest, NestedClippingIntersects) {
    for (bool innerInverted : {false, true}) {
        SCOPED_TRACE(innerInverted ? "inner inverted" : "inner plain");
        ClippingNode* outer = ClippingNode::create(colorSprite({255, 0, 0, 255}, 0, 0, 32, 32));
        ClippingNode* inner = greenClip(colorSprite({255, 0, 0, 255}, 16, 16, 32, 32));
        inner->setInverted(innerInverted);
        outer->addChild(inner);
        scene->removeAllChildren();
        scene->addChild(outer);
        scene->addChild(colorSprite({0, 0, 255, 255}, 56, 0, 8, 8));
        frame.step();
        Color4B both = innerInverted ? kBlack : kGreen;
        Color4B outerOnly = innerInverted ? kGreen : kBlack;
        EXPECT_EQ(at(20, 20), describe(both)) << "in both";
        EXPECT_EQ(at(8, 8), describe(outerOnly)) << "in the outer only";
        EXPECT_EQ(at(40, 40), describe(kBlack)) << "in the inner only";
        EXPECT_EQ(at(50, 4), describe(kBlack)) << "in neither";
        EXPECT_EQ(at(60, 4), describe({0, 0, 255, 255})) << "drawn after, unclipped";
    }
}

// The stencil follows the clipping node's transform, also when only the node
// moved since the last frame.
TEST_F(ClippingTest, TheStencilMovesWithTheNode) {
    ClippingNode* clip = greenClip(colorSprite({255, 0, 0, 255}, 0, 0, 16, 16));
    scene->addChild(clip);
    frame.step();
    EXPECT_EQ(at(4, 4), describe(kGreen));
    clip->setPosition(32, 32);
    frame.step();
    EXPECT_EQ(at(4, 4), describe(kBlack)) << "old place";
    // The child moved too: it fills 32..64, the stencil 32..48.
    EXPECT_EQ(at(36, 36), describe(kGreen)) << "new place";
    EXPECT_EQ(at(52, 52), describe(kBlack)) << "child outside the moved stencil";
}

TEST_F(ClippingTest, WithoutAStencilChildrenDrawNormally) {
    scene->addChild(greenClip(nullptr));
    frame.step();
    EXPECT_EQ(at(1, 1), describe(kGreen));
    EXPECT_EQ(at(62, 62), describe(kGreen));
}

// Levels past the eighth have no stencil bit: one line, and their children
// are drawn clipped only by the levels above them.
TEST_F(ClippingTest, NinthLevelLogsOnceAndClipsNothingMore) {
    eng::Node* parent = scene;
    ClippingNode* deepest = nullptr;
    for (int level = 0; level < 9; ++level) {
        // Eight levels that cover the left half, then one covering a corner.
        float width = level < 8 ? 32 : 8;
        deepest = ClippingNode::create(colorSprite({255, 0, 0, 255}, 0, 0, width, 64));
        parent->addChild(deepest);
        parent = deepest;
    }
    deepest->addChild(colorSprite(kGreen, 0, 0, 64, 64));
    mobrel_test::CapturedOutput output(1);
    frame.step();
    frame.step();
    std::string text = output.text();
    EXPECT_NE(text.find("[clip]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[clip]"), text.rfind("[clip]")) << "logged once: " << text;
    EXPECT_EQ(at(20, 20), describe(kGreen)) << "unclipped by the ninth";
    EXPECT_EQ(at(40, 20), describe(kBlack)) << "still clipped by the eighth";
}

// The stencil node enters and leaves the running tree with the clipping node,
// and a replaced stencil leaves it at once.
TEST_F(ClippingTest, TheStencilRunsWithTheNode) {
    eng::Sprite* first = keep(colorSprite(kGreen, 0, 0, 4, 4));
    eng::Sprite* second = keep(colorSprite(kGreen, 0, 0, 4, 4));
    ClippingNode* clip = keep(ClippingNode::create(first));
    EXPECT_FALSE(first->isRunning());
    scene->addChild(clip);
    frame.step();
    EXPECT_TRUE(first->isRunning());
    clip->setStencil(second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(clip->getStencil(), second);
}

// Inside a render texture the clipping uses the texture's own stencil
// buffer; a texture made without one logs and leaves its content unclipped.
TEST_F(ClippingTest, InsideARenderTexture) {
    for (bool depthStencil : {true, false}) {
        SCOPED_TRACE(depthStencil ? "with depth-stencil" : "without");
        auto* texture = keep(eng::RenderTexture::create(
            16, 16, eng::Texture2D::PixelFormat::RGBA8888, depthStencil));
        ClippingNode* clip = ClippingNode::create(colorSprite({255, 0, 0, 255}, 0, 0, 8, 16));
        clip->addChild(colorSprite(kGreen, 0, 0, 16, 16));
        mobrel_test::CapturedOutput output(1);
        texture->beginWithClear(0, 0, 0, 1);
        texture->drawNode(clip);
        texture->end();
        eng::Image* image = texture->newImage();
        const uint8_t* right = image->getData() + (8 * 16 + 12) * 4;
        Color4B expected = depthStencil ? kBlack : kGreen;
        EXPECT_EQ(describe({right[0], right[1], right[2], right[3]}), describe(expected));
        EXPECT_EQ(output.text().find("[clip]") != std::string::npos, !depthStencil)
            << output.text();
    }
}

} // namespace
