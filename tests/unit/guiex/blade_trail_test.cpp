#include "Classes/guiEX/Blade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"

namespace {

using eng::Color4B;
using eng::Vec2;
using mobrel::test::describe;
using mobrel::test::near;

const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

// The strip as the trail is meant to be, worked out here as it is described:
// a point at each end, and for every inner point the points (d, +w) and
// (d, -w) from the previous point, turned about it by the direction angle
// of the segment (atan2; 0 for a segment of no length), where d is the
// segment's length and w = stroke - i * stroke / count.
struct Strip {
    std::vector<Vec2> vertices;
    std::vector<Vec2> texCoords;
};

Vec2 turnedAbout(Vec2 centre, float dx, float dy, double angle) {
    return {static_cast<float>(centre.x + dx * std::cos(angle) - dy * std::sin(angle)),
            static_cast<float>(centre.y + dx * std::sin(angle) + dy * std::cos(angle))};
}

Strip expectedStrip(const std::vector<Vec2>& path, float stroke) {
    const size_t count = path.size();
    Strip strip;
    strip.vertices.push_back(path[0]);
    strip.texCoords.push_back({0, 0.5f});
    for (size_t i = 1; i + 1 < count; ++i) {
        Vec2 previous = path[i - 1];
        double dx = path[i].x - previous.x;
        double dy = path[i].y - previous.y;
        double angle = dx == 0 && dy == 0 ? 0 : std::atan2(dy, dx);
        float length = static_cast<float>(std::hypot(dx, dy));
        float half = stroke - static_cast<float>(i) * stroke / static_cast<float>(count);
        strip.vertices.push_back(turnedAbout(previous, length, half, angle));
        strip.vertices.push_back(turnedAbout(previous, length, -half, angle));
        float u = i == 1 ? 0.25f : 0.5f;
        strip.texCoords.push_back({u, 1});
        strip.texCoords.push_back({u, 0});
    }
    strip.vertices.push_back(path[count - 1]);
    strip.texCoords.push_back({0.75f, 0.5f});
    return strip;
}

void expectNear(Vec2 actual, Vec2 expected, const std::string& what, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

void expectStripOf(const Blade* blade, float stroke) {
    Strip expected = expectedStrip(blade->getPath(), stroke);
    ASSERT_GE(blade->getVertices().size(), expected.vertices.size());
    for (size_t i = 0; i < expected.vertices.size(); ++i) {
        expectNear(blade->getVertices()[i], expected.vertices[i], "vertex " + std::to_string(i));
        expectNear(blade->getTexCoords()[i], expected.texCoords[i],
                   "texture coordinate " + std::to_string(i));
    }
}

// A 4x1 texture: red where u < 0.5, blue from 0.5 on.
eng::Texture2D* halves() {
    return mobrel::test::makeTexture(4, 1, [](int x, int) { return x < 2 ? kRed : kBlue; });
}

class BladeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        m_scene = eng::Scene::create();
        m_frame.show(m_scene);
    }
    Blade* blade(float stroke, int maxPoints) {
        Blade* made = Blade::create(halves(), stroke, maxPoints);
        EXPECT_NE(made, nullptr);
        return made;
    }
    void pushAll(Blade* target, const std::vector<Vec2>& points) {
        for (Vec2 point : points)
            target->push(point);
    }

    mobrel::test::GLFrame m_frame{48, 32};
    eng::Scene* m_scene = nullptr;
};

// Points closer than 10 pixels go in as they are, newest first; the strip
// follows every push, bends included.
TEST_F(BladeTest, StripFollowsThePath) {
    Blade* trail = blade(6, 10);
    const std::vector<Vec2> pushed = {{0, 0}, {3, 4}, {9, 4}, {9, -2}, {2, -5}, {2, -5}, {-4, -1}};
    for (size_t n = 0; n < pushed.size(); ++n) {
        trail->push(pushed[n]);
        ASSERT_EQ(trail->getPath().size(), n + 1);
        EXPECT_EQ(trail->getPath().front(), pushed[n]);
        if (n >= 1) {
            SCOPED_TRACE("after push " + std::to_string(n + 1));
            expectStripOf(trail, 6);
        }
    }
    EXPECT_EQ(trail->getPath().back(), pushed.front());
    EXPECT_EQ(trail->getVertices().size(), 18u);
}

// A gap of 10 pixels or more is filled in n = floor(d / 10 + 1) equal steps:
// 35 pixels make 4 points 8.75 apart, the last the new point.
TEST_F(BladeTest, GapsAreFilledInEvenSteps) {
    Blade* trail = blade(4, 20);
    pushAll(trail, {{0, 0}, {35, 0}});
    const std::vector<Vec2> expected = {{35, 0}, {26.25f, 0}, {17.5f, 0}, {8.75f, 0}, {0, 0}};
    ASSERT_EQ(trail->getPath().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        expectNear(trail->getPath()[i], expected[i], "point " + std::to_string(i));
    trail->push({35, 10}); // exactly 10: two steps of 5
    ASSERT_EQ(trail->getPath().size(), 7u);
    expectNear(trail->getPath()[1], {35, 5}, "half way");
    expectStripOf(trail, 4);
}

// Only the newest points stay, however long the swipe: the fill keeps its
// spacing, and a swipe of absurd length inserts no more than the capacity.
TEST_F(BladeTest, KeepsOnlyTheNewestPoints) {
    Blade* trail = blade(4, 10);
    pushAll(trail, {{0, 0}, {200, 0}}); // 21 steps of 200 / 21
    ASSERT_EQ(trail->getPath().size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        expectNear(trail->getPath()[i], {200.0f * (21 - i) / 21, 0}, "point " + std::to_string(i),
                   1e-3f);
    expectStripOf(trail, 4);
    trail->push({3e30f, 0});
    ASSERT_EQ(trail->getPath().size(), 10u);
    EXPECT_FLOAT_EQ(trail->getPath()[0].x, 3e30f);
    // Across the whole float range: differences beyond the largest float.
    trail->push({-3e38f, 3e38f});
    trail->push({3e38f, -3e38f});
    for (Vec2 vertex : trail->getVertices())
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y)) << "a far swipe";
    trail->push({NAN, 1});
    EXPECT_FLOAT_EQ(trail->getPath()[0].x, 3e38f) << "a point that is no number is not taken";
}

TEST_F(BladeTest, StrokeAndCapacityHaveFloors) {
    Blade* thin = blade(0.5f, 2);
    EXPECT_FLOAT_EQ(thin->getStroke(), 1.0f);
    EXPECT_EQ(thin->getMaxPoints(), 3);
    EXPECT_EQ(thin->getVertices().size(), 4u);
    pushAll(thin, {{0, 0}, {2, 0}, {4, 0}, {6, 0}});
    EXPECT_EQ(thin->getPath().size(), 3u);
    expectStripOf(thin, 1);
    thin->setStroke(12);
    EXPECT_FLOAT_EQ(thin->getStroke(), 12);
}

// Pops drop the oldest points; the strip is rebuilt while 3 or more remain,
// kept as it was below that, and an empty path takes further pops.
TEST_F(BladeTest, PopsDropTheOldestPoints) {
    Blade* trail = blade(5, 10);
    pushAll(trail, {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}});
    trail->pop(1);
    ASSERT_EQ(trail->getPath().size(), 4u);
    EXPECT_EQ(trail->getPath().back(), (Vec2{5, 0}));
    expectStripOf(trail, 5);
    trail->pop(1);
    const std::vector<Vec2> ofThree = trail->getVertices();
    trail->pop(1);
    ASSERT_EQ(trail->getPath().size(), 2u);
    EXPECT_EQ(trail->getVertices(), ofThree) << "two points keep the old strip";
    trail->pop(7);
    EXPECT_TRUE(trail->getPath().empty());
    trail->pop(1);
    trail->pop(-3);
    EXPECT_TRUE(trail->getPath().empty());
    trail->push({1, 1});
    EXPECT_EQ(trail->getPath().size(), 1u);
    trail->clear();
    EXPECT_TRUE(trail->getPath().empty());
}

// The strip carries the texture along the path: u runs from 0 at the newest
// end through 0.25 and 0.5 to 0.75 at the oldest, so with a red-then-blue
// texture the newest part is red, the oldest blue; opacity fades it; a path
// of two points draws nothing.
TEST_F(BladeTest, DrawsTheTexturedStrip) {
    Blade* trail = blade(8, 10);
    pushAll(trail, {{4, 16}, {13, 16}, {22, 16}, {31, 16}, {40, 16}});
    m_scene->addChild(trail);
    m_frame.step();
    const struct {
        int x, y;
        Color4B color;
    } full[] = {{36, 16, kRed},  {33, 18, kRed},   {8, 16, kBlue},
                {11, 17, kBlue}, {20, 28, kBlack}, {44, 16, kBlack}};
    for (const auto& at : full) {
        Color4B actual = m_frame.pixel(at.x, at.y);
        EXPECT_TRUE(near(actual, at.color)) << at.x << "," << at.y << ": " << describe(actual);
    }
    trail->setOpacity(128);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(36, 16), {128, 0, 0, 255})) << describe(m_frame.pixel(36, 16));
    trail->pop(3);
    m_frame.step();
    EXPECT_TRUE(near(m_frame.pixel(36, 16), kBlack)) << describe(m_frame.pixel(36, 16));
    EXPECT_TRUE(near(m_frame.pixel(8, 16), kBlack)) << describe(m_frame.pixel(8, 16));
}

// Draining pops one point per interval, several after a frame longer than
// two intervals, and stops at an interval of 0.
TEST_F(BladeTest, DrainsOverFrames) {
    Blade* trail = blade(4, 20);
    pushAll(trail, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}});
    m_scene->addChild(trail);
    trail->setDrainInterval(0.1f);
    EXPECT_FLOAT_EQ(trail->getDrainInterval(), 0.1f);
    m_frame.step(0.1f);
    EXPECT_EQ(trail->getPath().size(), 7u);
    m_frame.step(0.1f);
    EXPECT_EQ(trail->getPath().size(), 6u);
    m_frame.step(0.35f);
    EXPECT_EQ(trail->getPath().size(), 3u) << "a long frame drains 3";
    trail->setDrainInterval(0);
    m_frame.step(0.5f);
    EXPECT_EQ(trail->getPath().size(), 3u);
    EXPECT_FALSE(trail->isAutoCleanup());
}

// autoCleanup on a blade that does not drain starts draining at 1/60 s a
// point and takes the blade out of its parent once it is empty; a blade
// that already drains keeps its interval.
TEST_F(BladeTest, AutoCleanupRemovesTheDrainedBlade) {
    mobrel::test::KeptRefs kept;
    Blade* trail = blade(4, 10);
    kept(trail);
    pushAll(trail, {{0, 0}, {1, 0}, {2, 0}});
    m_scene->addChild(trail);
    trail->autoCleanup();
    EXPECT_TRUE(trail->isAutoCleanup());
    EXPECT_FLOAT_EQ(trail->getDrainInterval(), 0.016666668f);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(trail->getParent(), m_scene) << "frame " << frame;
        m_frame.step(1.0f / 60);
    }
    EXPECT_TRUE(trail->getPath().empty());
    EXPECT_EQ(trail->getParent(), nullptr);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    m_frame.step(1.0f / 60);

    Blade* slow = blade(4, 10);
    slow->setDrainInterval(0.5f);
    slow->autoCleanup();
    EXPECT_FLOAT_EQ(slow->getDrainInterval(), 0.5f);
}

// The last reference to a blade may be its parent's: removing itself from
// its own drain timer must not end it while the timer runs.
TEST_F(BladeTest, AutoCleanupOfAnUnkeptBlade) {
    Blade* trail = blade(4, 10);
    pushAll(trail, {{0, 0}, {1, 0}});
    m_scene->addChild(trail);
    trail->autoCleanup();
    m_frame.step(1.0f / 60);
    m_frame.step(1.0f / 60);
    m_frame.step(1.0f / 60);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(BladeTest, CreationNeedsATexture) {
    mobrel_test::CapturedOutput out(1);
    EXPECT_EQ(Blade::create(static_cast<eng::Texture2D*>(nullptr), 4, 10), nullptr);
    EXPECT_EQ(Blade::create("no-such-blade.png", 4, 10), nullptr);
    EXPECT_EQ(Blade::create(static_cast<const char*>(nullptr), 4, 10), nullptr);
    Blade* made = blade(4, 10);
    EXPECT_EQ(made->getTexture()->getPixelsWide(), 4);
    made->setTexture(nullptr);
    EXPECT_EQ(made->getTexture(), nullptr);
}

} // namespace
