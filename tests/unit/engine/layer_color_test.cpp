#include "engine/scene/LayerColor.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "tests/support/GLFrame.h"

namespace {

using eng::Color4B;
using eng::LayerColor;
using mobrel::test::describe;
using mobrel::test::GLFrame;
using mobrel::test::near;

const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

class LayerColorTest : public ::testing::Test {
protected:
    LayerColorTest() : frame(64, 64) {}

    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no headless GL context on this machine";
        scene = eng::Scene::create();
        frame.show(scene);
    }

    LayerColor* addLayer(Color4B color, float x, float y, float width, float height) {
        LayerColor* layer = LayerColor::create(color, width, height);
        layer->setPosition(x, y);
        scene->addChild(layer);
        return layer;
    }

    void expectPixel(int x, int y, Color4B expected) {
        Color4B actual = frame.pixel(x, y);
        EXPECT_TRUE(near(actual, expected)) << "at (" << x << ", " << y << "): " << describe(actual)
                                            << ", expected " << describe(expected);
    }

    GLFrame frame;
    eng::Scene* scene = nullptr;
};

// The scene, a layer and a default coloured layer span the design area.
TEST_F(LayerColorTest, ScenesAndLayersSpanTheDesignArea) {
    eng::Director* director = eng::Director::getInstance();
    EXPECT_EQ(director->getWinSize(), (eng::Size{64, 64}));
    EXPECT_EQ(director->getWinSizeInPixels(), (eng::Size{64, 64}));
    EXPECT_EQ(director->getVisibleSize(), (eng::Size{64, 64}));
    EXPECT_EQ(scene->getContentSize(), (eng::Size{64, 64}));
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    LayerColor* layer = LayerColor::create();
    EXPECT_EQ(layer->getContentSize(), (eng::Size{64, 64}));
    EXPECT_EQ(layer->getDisplayedOpacity(), 0);
    EXPECT_TRUE(layer->isCascadeOpacityEnabled());

    // Transparent black over the clear colour leaves it as it was.
    director->setClearColor(0, 0, 1, 1);
    scene->addChild(layer);
    frame.step();
    expectPixel(32, 32, kBlue);
}

// The layer fills exactly its rectangle: its position is its bottom-left
// corner, and every size change moves the edges.
TEST_F(LayerColorTest, FillsItsRectangleAndFollowsSizeChanges) {
    LayerColor* layer = addLayer(kRed, 5, 5, 20, 10);
    frame.step();
    expectPixel(5, 5, kRed);
    expectPixel(24, 14, kRed);
    expectPixel(25, 10, kBlack);
    expectPixel(10, 15, kBlack);
    expectPixel(4, 4, kBlack);

    const struct {
        const char* name;
        std::function<void()> change;
        int insideX, insideY;   // newly covered
        int outsideX, outsideY; // just past the new edge
    } kChanges[] = {
        {"width", [layer] { layer->changeWidth(30); }, 34, 10, 35, 10},
        {"height", [layer] { layer->changeHeight(40); }, 10, 44, 10, 45},
        {"both", [layer] { layer->changeWidthAndHeight(50, 50); }, 54, 54, 55, 55},
    };
    for (const auto& change : kChanges) {
        SCOPED_TRACE(change.name);
        change.change();
        frame.step();
        expectPixel(change.insideX, change.insideY, kRed);
        expectPixel(change.outsideX, change.outsideY, kBlack);
    }
    EXPECT_EQ(layer->getContentSize(), (eng::Size{50, 50}));
}

// A translucent layer blends over what is below it, whether the opacity
// is its own or cascades from a parent layer; the frame stays opaque.
TEST_F(LayerColorTest, OpacityBlendsOverTheLayerBelow) {
    const struct {
        const char* name;
        uint8_t ownOpacity;
        uint8_t parentOpacity;
        Color4B expected;
    } kCases[] = {
        {"opaque", 255, 255, kRed},
        {"own opacity", 128, 255, {128, 0, 127, 255}},
        {"parent's opacity", 255, 128, {128, 0, 127, 255}},
        {"both", 128, 128, {64, 0, 191, 255}},
        {"transparent", 0, 255, kBlue},
    };
    addLayer(kBlue, 0, 0, 64, 64);
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        eng::Layer* parent = eng::Layer::create();
        parent->setOpacity(testCase.parentOpacity);
        LayerColor* top = LayerColor::create(kRed, 32, 32);
        top->setOpacity(testCase.ownOpacity);
        parent->addChild(top);
        scene->addChild(parent);
        frame.step();
        expectPixel(16, 16, testCase.expected);
        expectPixel(48, 48, kBlue);
        parent->removeFromParent();
    }
}

// Overlapping layers: higher z on top, equal z in order of arrival,
// reorderChild counts as a new arrival, and a child below z 0 is drawn
// before (under) its parent.
TEST_F(LayerColorTest, OverlapFollowsZAndOrderOfArrival) {
    const struct {
        const char* name;
        int redZ;
        int greenZ;
        bool reorderRed;
        Color4B overlap;
    } kCases[] = {
        {"equal z, red first", 0, 0, false, kGreen},
        {"red above", 1, 0, false, kRed},
        {"green below zero", 0, -1, false, kRed},
        {"equal z, red re-ordered", 0, 0, true, kRed},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        eng::Layer* holder = eng::Layer::create();
        LayerColor* red = LayerColor::create(kRed, 40, 40);
        LayerColor* green = LayerColor::create(kGreen, 40, 40);
        green->setPosition(20, 20);
        holder->addChild(red, testCase.redZ);
        holder->addChild(green, testCase.greenZ);
        if (testCase.reorderRed) holder->reorderChild(red, testCase.redZ);
        scene->addChild(holder);
        frame.step();
        expectPixel(30, 30, testCase.overlap);
        expectPixel(10, 10, kRed);
        expectPixel(50, 50, kGreen);
        holder->removeFromParent();
    }

    LayerColor* parent = addLayer(kBlue, 0, 0, 32, 32);
    // Its blue would tint the child's red to black.
    parent->setCascadeColorEnabled(false);
    parent->addChild(LayerColor::create(kRed, 48, 48), -1);
    frame.step();
    expectPixel(16, 16, kBlue);
    expectPixel(40, 40, kRed);
}

// Layers are quads over one white texel: layers of one blend draw together
// where they do not overlap a quad of another kind queued between them.
TEST_F(LayerColorTest, LayersBatchLikeSprites) {
    const Color4B translucentRed{128, 0, 0, 128};
    const struct {
        const char* name;
        std::vector<Color4B> colors; // 16x16 layers side by side
        size_t drawCalls;
    } kCases[] = {
        {"opaque layers", {kRed, kGreen, kBlue}, 1},
        {"a translucent one between", {kRed, translucentRed, kBlue}, 2},
    };
    eng::Renderer* renderer = eng::Director::getInstance()->getRenderer();
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        eng::Layer* holder = eng::Layer::create();
        for (size_t i = 0; i < testCase.colors.size(); ++i) {
            LayerColor* layer = LayerColor::create(testCase.colors[i], 16, 16);
            layer->setPosition(static_cast<float>(i) * 16, 0);
            holder->addChild(layer);
        }
        scene->addChild(holder);
        frame.step();
        EXPECT_EQ(renderer->getDrawCalls(), testCase.drawCalls);
        EXPECT_EQ(renderer->getCustomCommands(), 0u);
        expectPixel(8, 8, kRed);
        expectPixel(40, 8, kBlue);
        holder->removeFromParent();
    }
}

// A layer under a moved, scaled parent is drawn where its world
// transform puts it.
TEST_F(LayerColorTest, DrawnWithItsWorldTransform) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(10, 20);
    parent->setScale(2);
    parent->addChild(LayerColor::create(kGreen, 8, 4));
    scene->addChild(parent);
    frame.step();
    expectPixel(10, 20, kGreen);
    expectPixel(25, 27, kGreen);
    expectPixel(26, 20, kBlack);
    expectPixel(10, 28, kBlack);

    parent->setRotation(90);
    frame.step();
    expectPixel(12, 19, kGreen);
    expectPixel(12, 21, kBlack);
}

// Drawn into a render target, the layer takes the target's projection (read
// when the command runs, not when the scene was visited): its corners land
// on the target's pixels.
TEST_F(LayerColorTest, DrawnIntoARenderTargetWithItsProjection) {
    eng::RenderTexture* target = eng::RenderTexture::create(32, 16);
    ASSERT_NE(target, nullptr);
    LayerColor* layer = LayerColor::create(kRed, 8, 4);
    layer->setPosition(20, 10);
    target->beginWithClear(0, 0, 1, 1);
    target->drawNode(layer);
    target->end();
    eng::Image* image = target->newImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 32);
    ASSERT_EQ(image->getHeight(), 16);
    // Rows come top first.
    auto pixelAt = [image](int x, int y) {
        const uint8_t* p = image->getData() + ((15 - y) * 32 + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    const struct {
        int x, y;
        Color4B expected;
    } kPixels[] = {{20, 10, kRed},  {27, 13, kRed},  {28, 13, kBlue},
                   {27, 14, kBlue}, {19, 10, kBlue}, {0, 0, kBlue}};
    for (const auto& pixel : kPixels) {
        Color4B actual = pixelAt(pixel.x, pixel.y);
        EXPECT_TRUE(near(actual, pixel.expected))
            << "at (" << pixel.x << ", " << pixel.y << "): " << describe(actual);
    }
}

// The after-draw hook runs once per frame with the finished frame readable.
TEST_F(LayerColorTest, AfterDrawHookReadsTheFinishedFrame) {
    addLayer(kGreen, 0, 0, 16, 16);
    struct Seen {
        GLFrame* frame;
        std::vector<Color4B> pixels;
    } seen{&frame, {}};
    eng::Director* director = eng::Director::getInstance();
    director->setAfterDrawHook(
        [](void* context) {
            auto* seen = static_cast<Seen*>(context);
            seen->pixels.push_back(seen->frame->pixel(8, 8));
        },
        &seen);
    frame.step();
    frame.step();
    director->setAfterDrawHook(nullptr, nullptr);
    frame.step();
    ASSERT_EQ(seen.pixels.size(), 2u);
    for (Color4B pixel : seen.pixels)
        EXPECT_TRUE(near(pixel, kGreen)) << describe(pixel);
}

// After the GL context was made again the director rebuilds programs and
// forgets the state cache: layers draw as before.
TEST_F(LayerColorTest, DrawsAgainAfterANewContext) {
    addLayer(kRed, 0, 0, 32, 64);
    frame.step();
    expectPixel(16, 16, kRed);

    eng::Director* director = eng::Director::getInstance();
    ASSERT_TRUE(director->getOpenGLView()->recreateContext());
    director->onContextRecreated();
    frame.step();
    expectPixel(16, 16, kRed);
    expectPixel(48, 16, kBlack);
}

} // namespace
