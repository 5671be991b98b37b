#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TrackedRef.h"

namespace {

using eng::Director;
using eng::GLView;
using eng::ResolutionPolicy;

using Rgba = std::array<int, 4>;

using Tracked = mobrel_test::TrackedRef;

class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director::destroyInstance();
        eng::AutoreleasePool::getInstance()->clear();
    }

    static Director* director() { return Director::getInstance(); }

    // Records the dt of every scheduler update of the current director.
    void recordUpdates() {
        director()->getScheduler()->scheduleUpdate(&updateTarget, 0, false,
                                                   [this](float dt) { updates.push_back(dt); });
    }

    int updateTarget = 0;
    std::vector<float> updates;
};

// GL views are made per test: one EGL view at a time, since ending one
// terminates the display they share.
class DirectorGLTest : public DirectorTest {
protected:
    // A headless view of the frame size handed to the director, which then
    // holds the only reference; null (and the test skipped) without GL.
    GLView* installView(int width, int height) {
        GLView* view = GLView::create("Cpp Tests", width, height);
        if (!view) return nullptr;
        director()->setOpenGLView(view);
        view->release();
        return view;
    }

    static Rgba pixelAt(int x, int y) {
        std::uint8_t rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }

    static std::array<GLint, 4> viewport() {
        std::array<GLint, 4> box{};
        glGetIntegerv(GL_VIEWPORT, box.data());
        return box;
    }

    static void expectFrameFilledWith(const Rgba& expected, int width, int height) {
        const int points[][2] = {{0, 0},
                                 {width - 1, 0},
                                 {0, height - 1},
                                 {width - 1, height - 1},
                                 {width / 2, height / 2}};
        for (const auto& point : points) {
            Rgba actual = pixelAt(point[0], point[1]);
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(actual[channel], expected[channel], 1)
                    << "channel " << channel << " at (" << point[0] << ", " << point[1] << ")";
        }
    }
};

#define INSTALL_VIEW_OR_SKIP(view, width, height)                                                  \
    GLView* view = installView(width, height);                                                     \
    if (!view) GTEST_SKIP() << "no headless GL context on this machine"

// Each frame clears the whole surface with the clear colour of that frame.
TEST_F(DirectorGLTest, FrameClearsTheSurfaceWithTheClearColour) {
    INSTALL_VIEW_OR_SKIP(view, 64, 48);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getViewName(), "Cpp Tests");

    director()->setClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    director()->mainLoop(1.0f / 60);
    expectFrameFilledWith({51, 102, 153, 255}, 64, 48);

    director()->setClearColor(1.0f, 0.0f, 0.8f, 1.0f);
    director()->mainLoop(1.0f / 60);
    expectFrameFilledWith({255, 0, 204, 255}, 64, 48);
}

// While the animation is stopped a frame draws nothing: the surface keeps
// the last colour drawn.
TEST_F(DirectorGLTest, StoppedAnimationLeavesTheSurfaceAlone) {
    INSTALL_VIEW_OR_SKIP(view, 64, 48);
    director()->setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    director()->mainLoop(1.0f / 60);
    director()->stopAnimation();
    director()->setClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    director()->mainLoop(1.0f / 60);
    expectFrameFilledWith({0, 255, 0, 255}, 64, 48);

    director()->startAnimation();
    director()->mainLoop(1.0f / 60);
    expectFrameFilledWith({255, 0, 0, 255}, 64, 48);
}

// Exact fit maps the 960x640 design area onto a 480x320 frame, whether the
// design size is set before the view is installed or after (the director
// then recomputes its projection).
class DirectorDesignResolutionTest : public DirectorGLTest,
                                     public ::testing::WithParamInterface<bool> {};

TEST_P(DirectorDesignResolutionTest, ExactFitScalesAndProjectsTheDesignArea) {
    const bool designAfterInstall = GetParam();
    GLView* view = GLView::create("Cpp Tests", 480, 320);
    if (!view) GTEST_SKIP() << "no headless GL context on this machine";
    if (designAfterInstall) director()->setOpenGLView(view);
    view->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
    if (!designAfterInstall) director()->setOpenGLView(view);
    view->release();

    EXPECT_EQ(view->getFrameSize().width, 480);
    EXPECT_EQ(view->getFrameSize().height, 320);
    EXPECT_EQ(view->getDesignResolutionSize().width, 960);
    EXPECT_EQ(view->getDesignResolutionSize().height, 640);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::ExactFit);
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 0.5f);

    const struct {
        float x, y;
        float clipX, clipY;
    } kPoints[] = {{0, 0, -1, -1}, {960, 640, 1, 1}, {480, 320, 0, 0}, {960, 0, 1, -1}};
    const eng::Mat4& projection = director()->getProjectionMatrix();
    for (const auto& point : kPoints) {
        eng::Vec2 clip = projection.transformPoint(point.x, point.y);
        EXPECT_NEAR(clip.x, point.clipX, 1e-6) << "design (" << point.x << ", " << point.y << ")";
        EXPECT_NEAR(clip.y, point.clipY, 1e-6) << "design (" << point.x << ", " << point.y << ")";
    }
    // The design area in points covers exactly the frame in pixels.
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 480, 320}));
}

INSTANTIATE_TEST_SUITE_P(DesignSizeSet, DirectorDesignResolutionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AfterInstall" : "BeforeInstall";
                         });

// A view the director was given until its end: destroyInstance releases and
// ends it, and a later design change no longer reaches the dead director.
TEST_F(DirectorGLTest, DestroyInstanceEndsAndReleasesTheView) {
    INSTALL_VIEW_OR_SKIP(view, 64, 48);
    view->retain();
    EXPECT_EQ(view->getReferenceCount(), 2u);
    Director::destroyInstance();
    EXPECT_EQ(view->getReferenceCount(), 1u);
    EXPECT_FALSE(view->isOpenGLReady());
    view->setDesignResolutionSize(128, 96, ResolutionPolicy::ExactFit);
    view->release();
}

// A view handed over to replace the current one is the one drawn into; the
// old view goes with its last reference.
TEST_F(DirectorGLTest, ReplacementViewIsDrawnInto) {
    INSTALL_VIEW_OR_SKIP(first, 64, 48);
    INSTALL_VIEW_OR_SKIP(second, 32, 24);
    EXPECT_EQ(director()->getOpenGLView(), second);
    EXPECT_TRUE(second->isOpenGLReady());
    director()->setClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    director()->mainLoop(1.0f / 60);
    expectFrameFilledWith({0, 0, 255, 255}, 32, 24);
}

// A new context makes every live texture again once: a second pass would
// forget the names the first one made in the new context, leaving them
// allocated there for good.
TEST_F(DirectorGLTest, ANewContextMakesEachTextureOnce) {
    INSTALL_VIEW_OR_SKIP(view, 16, 16);
    const std::uint8_t texel[4] = {255, 255, 255, 255};
    eng::Texture2D* texture = new eng::Texture2D();
    ASSERT_TRUE(texture->initWithData(texel, sizeof(texel), eng::Texture2D::PixelFormat::RGBA8888,
                                      1, 1, {1, 1}));
    int made = 0;
    texture->setReloader([&made, &texel](eng::Texture2D* lost) {
        ++made;
        return lost->initWithData(texel, sizeof(texel), eng::Texture2D::PixelFormat::RGBA8888, 1, 1,
                                  {1, 1});
    });
    ASSERT_TRUE(view->recreateContext());
    director()->onContextRecreated();
    EXPECT_EQ(made, 1);
    texture->release();
}

// mainLoop hands its dt to the scheduler and counts the frames that ran.
TEST_F(DirectorTest, FramePassesDtToTheSchedulerAndCountsIt) {
    recordUpdates();
    director()->mainLoop(0.25f);
    director()->mainLoop(0.5f);
    EXPECT_EQ(updates, (std::vector<float>{0.25f, 0.5f}));
    EXPECT_EQ(director()->getDeltaTime(), 0.5f);
    EXPECT_EQ(director()->getTotalFrames(), 2u);
}

// A stopped director ticks nothing and counts no frame, but still drains
// the autorelease pool; startAnimation resumes both.
TEST_F(DirectorTest, StoppedAnimationSkipsTheFrameButDrainsThePool) {
    recordUpdates();
    director()->mainLoop(0.25f);
    director()->stopAnimation();
    EXPECT_FALSE(director()->isAnimating());

    bool destroyed = false;
    (new Tracked(&destroyed))->autorelease();
    director()->mainLoop(0.5f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(updates, (std::vector<float>{0.25f}));
    EXPECT_EQ(director()->getTotalFrames(), 1u);
    EXPECT_EQ(director()->getDeltaTime(), 0.25f);

    director()->startAnimation();
    EXPECT_TRUE(director()->isAnimating());
    director()->mainLoop(0.125f);
    EXPECT_EQ(updates, (std::vector<float>{0.25f, 0.125f}));
    EXPECT_EQ(director()->getTotalFrames(), 2u);
}

// After destroyInstance the next director starts over: no frames, animating,
// and none of the old scheduled work or listeners.
TEST_F(DirectorTest, DestroyInstanceThenGetInstanceGivesAFreshDirector) {
    recordUpdates();
    int heard = 0;
    director()->getEventDispatcher()->addCustomEventListener(
        "ping", [&heard](eng::EventCustom*) { ++heard; });
    director()->mainLoop(0.25f);
    director()->stopAnimation();

    Director::destroyInstance();
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    EXPECT_EQ(fresh->getDeltaTime(), 0.0f);
    EXPECT_TRUE(fresh->isAnimating());
    EXPECT_EQ(fresh->getOpenGLView(), nullptr);
    fresh->mainLoop(0.5f);
    fresh->getEventDispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(updates, (std::vector<float>{0.25f}));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(fresh->getTotalFrames(), 1u);
}

} // namespace
