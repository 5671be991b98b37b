#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/platform/GLView.h"
#include "engine/render/ScissorStack.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"

namespace {

using eng::ScrollView;
using eng::Size;
using eng::Vec2;
using Direction = eng::ScrollView::Direction;

constexpr float kFrameDt = 1.0f / 60;

Vec2 vec(float x, float y) { return {x, y}; }

// Records every offset the view reports and every zoom.
class RecordingDelegate : public eng::ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override {
        offsets.push_back(view->getContentOffset());
    }
    void scrollViewDidZoom(ScrollView* view) override { zooms.push_back(view->getZoomScale()); }

    std::vector<Vec2> offsets;
    std::vector<float> zooms;
};

// A 40x40 view at the scene's origin over content of `content` points, in
// a running scene so its deceleration and animations get frames.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
    }
    void TearDown() override {
        eng::LuaEngine::destroyInstance(); // the script test's state, if it opened one
        eng::AutoreleasePool::getInstance()->clear();
    }

    ScrollView* makeView(Size content, Direction direction = Direction::kVertical) {
        ScrollView* view = keep(ScrollView::create({40, 40}));
        view->setDirection(direction);
        view->setContentSize(content);
        view->setDelegate(&delegate);
        scene->addChild(view);
        return view;
    }

    // Down at `from`, then through each point of `path`.
    void drag(ScrollView* view, Vec2 from, const std::vector<Vec2>& path, bool release = true) {
        ASSERT_TRUE(view->touchBeganAt(1, from));
        for (Vec2 point : path)
            view->touchMovedAt(1, point);
        if (release) view->touchEndedAt(1, path.empty() ? from : path.back());
    }

    // Frames until the view neither decelerates nor animates (at most `limit`).
    int runUntilStill(ScrollView* view, int limit = 400) {
        int frames = 0;
        Vec2 last = view->getContentOffset();
        int stillFrames = 0;
        while (frames < limit && stillFrames < 3) {
            frame.step(kFrameDt);
            ++frames;
            Vec2 now = view->getContentOffset();
            stillFrames = now == last ? stillFrames + 1 : 0;
            last = now;
        }
        return frames;
    }

    mobrel::test::GLFrame frame{64, 64};
    mobrel::test::KeptRefs keep;
    eng::Scene* scene = nullptr;
    RecordingDelegate delegate;
};

struct DragCase {
    Direction direction;
    Vec2 drag;
    Vec2 moved;
};

// The content follows the finger along the view's axes only, by the whole
// drag (the part before the drag threshold included), and every step is
// reported.
TEST_F(ScrollViewTest, DragMovesTheContentByTheDragAlongItsAxes) {
    const DragCase cases[] = {
        {Direction::kVertical, {3, 25}, {0, 25}},
        {Direction::kHorizontal, {-25, 10}, {-25, 0}},
        {Direction::kBoth, {10, -12}, {10, -12}},
        {Direction::kNone, {10, 10}, {0, 0}},
    };
    for (const DragCase& c : cases) {
        ScrollView* view = makeView({200, 200}, c.direction);
        view->setContentOffset({-80, -80});
        Vec2 from{20, 20};
        drag(view, from, {from + c.drag * 0.1f, from + c.drag * 0.6f, from + c.drag}, false);
        EXPECT_EQ(view->getContentOffset(), vec(-80, -80) + c.moved)
            << "direction " << static_cast<int>(c.direction);
        EXPECT_TRUE(view->isTouchMoved());
        EXPECT_TRUE(view->isDragging());
        view->touchCancelledAt(1, from + c.drag);
        view->removeFromParent();
    }
}

// A touch that stays within the threshold is a tap: nothing moves.
TEST_F(ScrollViewTest, SmallMoveIsATap) {
    ScrollView* view = makeView({40, 200});
    view->setContentOffset({0, -80});
    delegate.offsets.clear();
    drag(view, {20, 20}, {{20, 22}, {21, 24}}, false);
    EXPECT_FALSE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), vec(0, -80));
    EXPECT_TRUE(delegate.offsets.empty());
    view->touchEndedAt(1, {21, 24});
    EXPECT_TRUE(view->getTouches().empty());
    EXPECT_FALSE(view->isDragging());
}

// A drag stops at the inset, a fifth of the view past the content's edge.
TEST_F(ScrollViewTest, DragStopsAtTheInset) {
    ScrollView* view = makeView({40, 200});
    view->setContentOffset({0, -10});
    drag(view, {20, 5}, {{20, 15}, {20, 60}}, false);
    EXPECT_EQ(view->getMaxInset(), vec(8, 8));
    EXPECT_EQ(view->getContentOffset().y, 8);
    view->touchCancelledAt(1, {20, 60});
}

// Released while moving, the content goes on by the last drag step, less
// every frame by the deceleration factor, and stops once a step is short.
TEST_F(ScrollViewTest, FlickDeceleratesToAStop) {
    ScrollView* view = makeView({40, 2000});
    view->setContentOffset({0, -1000});
    drag(view, {20, 5}, {{20, 15}, {20, 25}});
    EXPECT_EQ(view->getScrollDistance(), vec(0, 10));
    float released = view->getContentOffset().y;
    delegate.offsets.clear();
    runUntilStill(view);

    ASSERT_GT(delegate.offsets.size(), 10u);
    float previousStep = 10 / ScrollView::kDecelerationFactor;
    float previous = released;
    for (Vec2 offset : delegate.offsets) {
        float step = offset.y - previous;
        EXPECT_GT(step, 0);
        EXPECT_NEAR(step, previousStep * ScrollView::kDecelerationFactor, 1e-3);
        previousStep = step;
        previous = offset.y;
    }
    // The last step taken is at most the stop limit once decayed.
    EXPECT_LE(previousStep * ScrollView::kDecelerationFactor, ScrollView::kMinDecelerationStep);
    float travelled = view->getContentOffset().y - released;
    EXPECT_LT(travelled, 10 / (1 - ScrollView::kDecelerationFactor));
    EXPECT_GT(travelled, 100);
}

// A flick past the edge stops at the inset and the content then bounces
// back to the edge in an animated move whose steps are all reported.
TEST_F(ScrollViewTest, FlickPastTheEdgeBouncesBack) {
    ScrollView* view = makeView({40, 200});
    view->setContentOffset({0, -20});
    drag(view, {20, 5}, {{20, 15}, {20, 30}});
    delegate.offsets.clear();
    runUntilStill(view);

    ASSERT_FALSE(delegate.offsets.empty());
    float highest = -1000;
    for (Vec2 offset : delegate.offsets)
        highest = std::max(highest, offset.y);
    EXPECT_EQ(highest, view->getMaxInset().y);
    EXPECT_EQ(view->getContentOffset(), view->maxContainerOffset());
    // Several frames between the inset and the edge: the bounce is animated.
    int between = 0;
    for (Vec2 offset : delegate.offsets)
        between += offset.y > 0 && offset.y < highest ? 1 : 0;
    EXPECT_GE(between, 3);
}

// Short content rests with its top at the view's top after a bounce.
TEST_F(ScrollViewTest, ShortContentBouncesBackToTheTop) {
    ScrollView* view = makeView({40, 20});
    view->setContentOffset({0, 20});
    drag(view, {20, 30}, {{20, 20}, {20, 10}});
    runUntilStill(view);
    EXPECT_EQ(view->getContentOffset(), vec(0, 20));
}

// An animated move reports each frame's offset, closer every time, and
// lands exactly on the target.
TEST_F(ScrollViewTest, AnimatedOffsetReportsEveryStep) {
    ScrollView* view = makeView({40, 400});
    delegate.offsets.clear();
    view->setContentOffsetInDuration({0, -100}, 0.5f);
    EXPECT_TRUE(view->isAnimating());
    for (int i = 0; i < 8; ++i)
        frame.step(0.1f);
    EXPECT_FALSE(view->isAnimating());
    ASSERT_EQ(delegate.offsets.size(), 5u);
    for (size_t i = 1; i < delegate.offsets.size(); ++i)
        EXPECT_LT(delegate.offsets[i].y, delegate.offsets[i - 1].y);
    EXPECT_EQ(delegate.offsets.back(), vec(0, -100));

    delegate.offsets.clear();
    view->setContentOffset({0, -50}, true);
    runUntilStill(view);
    EXPECT_GE(delegate.offsets.size(), 2u);
    EXPECT_EQ(view->getContentOffset(), vec(0, -50));
}

// A touch stops a running animation where it is.
TEST_F(ScrollViewTest, TouchCatchesAMovingView) {
    ScrollView* view = makeView({40, 400});
    view->setContentOffsetInDuration({0, -100}, 1);
    frame.step(0.1f);
    ASSERT_TRUE(view->touchBeganAt(1, {20, 20}));
    Vec2 caught = view->getContentOffset();
    runUntilStill(view);
    EXPECT_EQ(view->getContentOffset(), caught);
    view->touchCancelledAt(1, {20, 20});
}

// Drag scrolling off: touches are still claimed and tell a drag from a
// tap, but nothing moves, now or after release. Touch off: not claimed.
TEST_F(ScrollViewTest, SwitchesOff) {
    ScrollView* view = makeView({40, 400});
    view->setContentOffset({0, -100});
    view->setDragScrollEnabled(false);
    delegate.offsets.clear();
    drag(view, {20, 5}, {{20, 15}, {20, 30}}, false);
    EXPECT_TRUE(view->isTouchMoved());
    view->touchEndedAt(1, {20, 30});
    runUntilStill(view, 30);
    EXPECT_EQ(view->getContentOffset(), vec(0, -100));
    EXPECT_TRUE(delegate.offsets.empty());

    view->setTouchEnabled(false);
    EXPECT_FALSE(view->touchBeganAt(2, {20, 20}));
    view->setTouchEnabled(true);
    EXPECT_FALSE(view->touchBeganAt(3, {50, 20})) << "outside the view";
    view->setVisible(false);
    EXPECT_FALSE(view->touchBeganAt(4, {20, 20}));
}

// Zoom stays within its bounds, keeps the content point under the view's
// centre there, and is reported once per change; two touches pinch.
TEST_F(ScrollViewTest, ZoomNotifiesAndKeepsTheCentre) {
    ScrollView* view = makeView({200, 200}, Direction::kBoth);
    view->setMinScale(0.5f);
    view->setMaxScale(2);
    view->setContentOffset({-50, -60});
    Vec2 centre{20, 20};
    Vec2 underCentre = (centre - view->getContentOffset()) * (1 / view->getZoomScale());

    view->setZoomScale(2);
    EXPECT_EQ(view->getZoomScale(), 2);
    EXPECT_EQ(view->getContentOffset() + underCentre * 2, centre);
    EXPECT_EQ(view->minContainerOffset(), vec(40 - 400, 40 - 400));
    view->setZoomScale(5);
    EXPECT_EQ(view->getZoomScale(), 2);
    view->setZoomScale(0.1f);
    EXPECT_EQ(view->getZoomScale(), 0.5f);
    EXPECT_EQ(delegate.zooms, (std::vector<float>{2, 0.5f}));

    ASSERT_TRUE(view->touchBeganAt(1, {15, 20}));
    ASSERT_TRUE(view->touchBeganAt(2, {25, 20}));
    view->touchMovedAt(2, {35, 20});
    EXPECT_EQ(view->getZoomScale(), 1);
    EXPECT_FALSE(view->isDragging());
    view->touchEndedAt(2, {35, 20});
    view->touchEndedAt(1, {15, 20});
    EXPECT_TRUE(view->getTouches().empty());
}

// The content shows only inside the view's rectangle while clipping is on.
TEST_F(ScrollViewTest, ClipsTheContentToTheView) {
    ScrollView* view = makeView({64, 64}, Direction::kBoth);
    view->setPosition(10, 10);
    view->getContainer()->addChild(mobrel::test::colorSprite({0, 255, 0, 255}, 0, 0, 64, 64));
    view->setContentOffset({-10, -10});
    frame.step();
    EXPECT_EQ(frame.pixel(20, 20).g, 255);
    EXPECT_EQ(frame.pixel(5, 5).g, 0);
    EXPECT_EQ(frame.pixel(55, 55).g, 0);
    EXPECT_EQ(eng::ScissorStack::getInstance()->getDepth(), 0u);

    view->setClippingToBounds(false);
    frame.step();
    EXPECT_EQ(frame.pixel(5, 5).g, 255);
    EXPECT_EQ(frame.pixel(55, 55).g, 255);
}

// One finger through the director, in screen pixels (origin top left): the
// view's own listener drags the content, and swallows the touches it claims
// from a listener that comes after it.
TEST_F(ScrollViewTest, DirectorTouchesDragTheView) {
    ScrollView* view = makeView({40, 200});
    view->setContentOffset({0, -80});
    int behind = 0;
    auto* after = eng::EventListenerTouchOneByOne::create();
    after->onTouchBegan = [&behind](eng::Touch*, eng::Event*) { return ++behind > 0; };
    eng::Director* director = eng::Director::getInstance();
    director->getEventDispatcher()->addEventListenerWithFixedPriority(after, 1);
    frame.step(); // the view is drawn, so its listener is in the order

    auto touch =
        [director](void (eng::Director::*phase)(size_t, const int[], const float[], const float[]),
                   float x, float y) {
            const int ids[] = {7};
            const float xs[] = {x};
            const float ys[] = {64 - y};
            (director->*phase)(1, ids, xs, ys);
        };
    touch(&eng::Director::handleTouchesBegin, 20, 10);
    touch(&eng::Director::handleTouchesMove, 20, 20);
    touch(&eng::Director::handleTouchesMove, 20, 35);
    EXPECT_EQ(view->getContentOffset(), vec(0, -55));
    touch(&eng::Director::handleTouchesEnd, 20, 35);
    EXPECT_EQ(behind, 0);
    touch(&eng::Director::handleTouchesBegin, 50, 10);
    touch(&eng::Director::handleTouchesEnd, 50, 10);
    EXPECT_EQ(behind, 1) << "outside the view the touch goes on";
    director->getEventDispatcher()->removeEventListener(after);
}

// eng.ScrollView as a script builds one: creation with and without a
// container, offsets, direction, zoom bounds and the switches.
TEST_F(ScrollViewTest, ScriptsBuildAndMoveIt) {
    frame.step(); // the scene runs from the first frame
    eng::openEngineScriptLibraries();
    lua_State* L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    const char* script = R"(
        local view = eng.ScrollView:create({width = 40, height = 40})
        view:setContentSize({width = 40, height = 200})
        eng.Director.getRunningScene():addChild(view)
        view:setContentOffset({x = 0, y = -100})
        local low, offset = view:minContainerOffset(), view:getContentOffset()
        view:setDirection(0)
        view:setMaxScale(3)
        view:setZoomScale(5)
        view:setDragScrollEnabled(false)
        view:setContentOffset({x = 0, y = -20}, true)
        local contained = eng.ScrollView:create({width = 10, height = 10}, eng.Node:create())
        return low.y == -160 and offset.y == -100 and view:getDirection() == 0
            and view:getZoomScale() == 3 and not view:isDragScrollEnabled()
            and view:getViewSize().width == 40 and view:getContainer() ~= nil
            and contained:getViewSize().height == 10 and not view:isDragging()
    )";
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_settop(L, 0);
}

} // namespace
