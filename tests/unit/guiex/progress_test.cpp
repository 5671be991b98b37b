/*
 * Checks a progress bar that shows its percentage by stretching a nine-part sprite across a fixed
 * size. Most tests start from the same red 80 x 10 bar, change it, and then either read the
 * sprite's preferred size or measure the red columns on the screen. Measuring steps a frame first,
 * so the changes are drawn before pixels are read.
 */
#include "Classes/guiEX/CustomProgressTimer.h"

#include <gtest/gtest.h>

#include "tests/unit/guiex/WidgetTesting.h"

namespace {

using eng::Color4B;
using mobrel::test::describe;
using mobrel::test::near;
using mobrel_test::plainScale9;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlack{0, 0, 0, 255};

class ProgressTest : public mobrel_test::WidgetFrameTest {
protected:
    // A red 80 x 10 bar with its bottom-left corner at (10, 45).
    CustomProgressTimer* addBar() {
        CustomProgressTimer* bar = CustomProgressTimer::create(plainScale9(kRed, 6, 6), {80, 10});
        bar->setAnchorPoint({0, 0});
        bar->setPosition(10, 45);
        m_scene->addChild(bar);
        return bar;
    }

    // The red columns of the row through the bar, as [first, last] x.
    std::pair<int, int> redSpan() {
        m_frame.step();
        // -1 stands for no red found, so an empty bar gives (-1, -1). Only the two ends are
        // recorded; a gap between them would go unnoticed.
        int first = -1;
        int last = -1;
        for (int x = 0; x < m_frame.width(); ++x) {
            if (!near(m_frame.pixel(x, 50), kRed, 8)) continue;
            if (first < 0) first = x;
            last = x;
        }
        return {first, last};
    }
};

// The percentage set, the one read back after clamping to 0..100, and the sprite's width in the
// 80-wide bar. For example 25 gives 80 * 25 / 100 = 20, and 150 is stored as 100 and gives 80.
struct PercentCase {
    float percentage;
    float stored;
    float width;
};

TEST_F(ProgressTest, ThePercentageStretchesTheSprite) {
    const PercentCase cases[] = {
        {25, 25, 20}, {150, 100, 80}, {-5, 0, 0}, {100, 100, 80}, {50, 50, 40}};
    CustomProgressTimer* bar = addBar();
    // 6 is the width the sprite was made with: creating the bar does not stretch it, only setting
    // a percentage does.
    EXPECT_EQ(bar->getScale9Sprite()->getPreferredSize().width, 6) << "untouched before a change";
    for (const PercentCase& c : cases) {
        bar->setPercentage(c.percentage);
        EXPECT_EQ(bar->getPercentage(), c.stored) << c.percentage;
        EXPECT_EQ(bar->getScale9Sprite()->getPreferredSize(), (eng::Size{c.width, 10}))
            << c.percentage;
    }
}

TEST_F(ProgressTest, TheBarGrowsFromTheLeftOrInReverseFromTheRight) {
    CustomProgressTimer* bar = addBar();
    bar->setPercentage(25);
    // A quarter of 80 is 20 columns, 10 to 29. In reverse the same 20 end at the bar's last
    // column, 89, and so begin at 70.
    EXPECT_EQ(redSpan(), std::make_pair(10, 29));
    bar->setReverseProgress(true);
    EXPECT_TRUE(bar->isReverseDirection());
    EXPECT_EQ(redSpan(), std::make_pair(70, 89)) << "the right edge stays at the bar's end";
    bar->setPercentage(0);
    EXPECT_EQ(redSpan(), std::make_pair(-1, -1));
    bar->setReverseDirection(false);
    bar->setPercentage(50);
    EXPECT_EQ(redSpan(), std::make_pair(10, 49));
}

TEST_F(ProgressTest, ColourAndOpacityAreTheSprites) {
    CustomProgressTimer* bar = addBar();
    bar->setColor({0, 0, 255});
    bar->setOpacity(100);
    EXPECT_EQ(bar->getScale9Sprite()->getColor(), (eng::Color3B{0, 0, 255}));
    EXPECT_EQ(bar->getOpacity(), 100);
    bar->setOpacityModifyRGB(true);
    EXPECT_FALSE(bar->isOpacityModifyRGB());
}

// A replaced sprite leaves the bar instead of drawing a stale bar under the
// new one.
TEST_F(ProgressTest, AReplacedSpriteLeavesTheBar) {
    CustomProgressTimer* bar = addBar();
    // At 100 the old sprite is 80 wide, while the new one gets only 32 at 40 percent. Had the old
    // one stayed, its red would show to the right of the new one.
    bar->setPercentage(100);
    eng::Scale9Sprite* old = bar->getScale9Sprite();
    old->retain();
    eng::Scale9Sprite* black = plainScale9(kBlack, 6, 6);
    black->setAnchorPoint({0, 0});
    bar->setSprite(black);
    bar->setPercentage(40);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(redSpan(), std::make_pair(-1, -1));
    old->release();
}

TEST_F(ProgressTest, AMissingImageMakesNoBar) {
    EXPECT_EQ(CustomProgressTimer::create("no-such-bar.png", {10, 10}), nullptr);
    // The cast selects the overload that takes a sprite instead of a file name.
    EXPECT_EQ(CustomProgressTimer::create(static_cast<eng::Scale9Sprite*>(nullptr), {10, 10}),
              nullptr);
}

} // namespace
