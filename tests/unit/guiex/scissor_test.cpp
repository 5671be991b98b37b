/*
 * Draws ScissorViews in real frames and reads single pixels back to pin down where their clip
 * falls. A test hangs views under m_scene, or visits one from Lua, steps m_frame, and compares
 * pixels with red, blue or the black left where nothing was drawn. The large sprites reach past
 * the views, so in the clip tests the rectangle, not the sprite's edge, decides a point's colour.
 */
#include "Classes/guiEX/ScissorView.h"

#include <gtest/gtest.h>

#include "engine/render/ScissorStack.h"
#include "engine/script/LuaObjectPush.h"
#include "tests/unit/guiex/WidgetTesting.h"

namespace {

using eng::Color4B;
using mobrel::test::colorSprite;
using mobrel::test::describe;
using mobrel::test::near;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

class ScissorTest : public mobrel_test::WidgetFrameTest {
protected:
    // A view of the size at (x, y) of its parent, filled by a red sprite
    // larger than the whole frame.
    ScissorView* addView(eng::Node* parent, float x, float y, float width, float height) {
        ScissorView* view = ScissorView::create({width, height});
        view->setPosition(x, y);
        view->addChild(colorSprite(kRed, -200, -200, 400, 400));
        parent->addChild(view);
        return view;
    }

    // Whether each point is red, after a frame.
    void expectRed(std::initializer_list<std::pair<int, int>> inside,
                   std::initializer_list<std::pair<int, int>> outside) {
        m_frame.step();
        for (auto [x, y] : inside)
            EXPECT_TRUE(near(m_frame.pixel(x, y), kRed))
                << x << "," << y << " " << describe(m_frame.pixel(x, y));
        for (auto [x, y] : outside)
            EXPECT_TRUE(near(m_frame.pixel(x, y), kBlack))
                << x << "," << y << " " << describe(m_frame.pixel(x, y));
    }
};

TEST_F(ScissorTest, DrawsOnlyInsideItsRectangle) {
    ScissorView* view = addView(m_scene, 20, 30, 40, 20);
    EXPECT_EQ(view->getViewRect(), eng::Rect(20, 30, 40, 20));
    // The view spans x 20 to 60 and y 30 to 50, high ends excluded: 59 and 49 are the last pixels
    // inside, 60 and 50 the first outside.
    expectRed({{20, 30}, {59, 49}, {40, 40}}, {{19, 40}, {60, 40}, {40, 29}, {40, 50}});
    // Depth zero means that the clips pushed during the frame were popped again; one left behind
    // would cut later drawing.
    EXPECT_EQ(eng::ScissorStack::getInstance()->getDepth(), 0u);
}

TEST_F(ScissorTest, NestedViewsClipToTheIntersectionAndTheOuterClipComesBack) {
    ScissorView* outer = addView(m_scene, 10, 10, 50, 50); // 10..60
    ScissorView* inner = ScissorView::create({50, 20});
    inner->setPosition(30, 20); // 40..90 x 30..50 in the screen
    inner->addChild(colorSprite(kBlue, -200, -200, 400, 400));
    outer->addChild(inner);
    // Drawn after the inner view: the outer clip must be in force again.
    outer->addChild(colorSprite(kRed, 0, 0, 5, 60));
    m_frame.step();
    struct Point {
        int x, y;
        Color4B color;
    };
    // (61, 40) and (80, 40) lie in the inner view but past the outer one's end at x = 60. (12, 61)
    // lies on the red strip, which reaches y = 10 + 60 = 70, yet beyond the outer clip's end at
    // 60.
    const Point points[] = {
        {45, 40, kBlue}, {59, 49, kBlue}, {61, 40, kBlack}, {80, 40, kBlack},
        {35, 40, kRed},  {12, 58, kRed},  {12, 61, kBlack}, {45, 55, kRed},
    };
    for (const Point& p : points)
        EXPECT_TRUE(near(m_frame.pixel(p.x, p.y), p.color))
            << p.x << "," << p.y << " " << describe(m_frame.pixel(p.x, p.y));
}

TEST_F(ScissorTest, AViewWhollyOutsideItsParentsClipDrawsNothing) {
    ScissorView* outer = addView(m_scene, 0, 0, 30, 30);
    ScissorView* inner = addView(outer, 50, 50, 20, 20);
    (void)inner;
    m_frame.step();
    // Both red sprites cover (60, 60) and the inner view's own square holds it, so only the empty
    // overlap with the outer 0 to 30 square keeps it black.
    EXPECT_TRUE(near(m_frame.pixel(60, 60), kBlack)) << describe(m_frame.pixel(60, 60));
    EXPECT_TRUE(near(m_frame.pixel(15, 15), kRed));
}

TEST_F(ScissorTest, FollowsAParentThatMovesAndScalesIt) {
    eng::Node* parent = eng::Node::create();
    m_scene->addChild(parent);
    addView(parent, 10, 10, 20, 20);
    expectRed({{15, 15}}, {{45, 45}});
    // The view keeps its own position of (10, 10), so its clip must be worked out anew from the
    // parent's transform as the parent changes.
    parent->setPosition(30, 30); // the view is at 40..60 now
    expectRed({{45, 45}, {59, 59}}, {{15, 15}, {61, 50}});
    parent->setScale(2); // 30 + 2 * 10 = 50 .. 90
    expectRed({{51, 51}, {89, 89}}, {{45, 45}, {91, 60}});
}

TEST_F(ScissorTest, AMirroredViewClipsTheAreaBesideItsOrigin) {
    ScissorView* view = addView(m_scene, 60, 20, 30, 20);
    view->setScaleX(-1);
    // The flip runs the width left from x = 60 to 60 - 30 = 30, and the rectangle must still come
    // back with its low corner and a positive width.
    EXPECT_EQ(view->getViewRect(), eng::Rect(30, 20, 30, 20));
    expectRed({{31, 30}, {59, 30}}, {{61, 30}, {29, 30}});
}

TEST_F(ScissorTest, AHiddenViewDrawsNothing) {
    ScissorView* view = addView(m_scene, 0, 0, 50, 50);
    view->setVisible(false);
    expectRed({}, {{10, 10}});
}

TEST_F(ScissorTest, ScriptsMakeViews) {
    openScripts();
    runLua(R"(
        local view = ScissorView:create({width = 30, height = 10})
        view:setPosition(5, 6)
        local rect = view:getViewRect()
        text = rect.x .. ',' .. rect.y .. ',' .. rect.width .. ',' .. rect.height
        view:setViewSize({width = 8, height = 9})
        size = view:getContentSize().width .. 'x' .. view:getContentSize().height
    )");
    EXPECT_EQ(luaGlobal("text"), "5,6,30,10");
    EXPECT_EQ(luaGlobal("size"), "8x9");
}

// A view kept off the scene, drawn by the script's own visit.
TEST_F(ScissorTest, AScriptVisitsAViewByHand) {
    openScripts();
    ScissorView* view = ScissorView::create({20, 20});
    view->setPosition(10, 10);
    view->addChild(colorSprite(kRed, -200, -200, 400, 400));
    // No parent holds this view, so the test's own reference keeps it alive through the script's
    // visit and the frame, until the release below.
    view->retain();
    lua_State* L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    eng::pushTrackedObject(L, view, view, "eng.ScissorView");
    lua_setglobal(L, "view");
    runLua("view:visit()");
    expectRed({{15, 15}, {29, 29}}, {{31, 31}, {50, 50}});
    view->release();
}

} // namespace
