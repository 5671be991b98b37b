#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"

namespace {

using namespace eng;

// What a sprite shows: the index of one of the animation's frames, or:
constexpr int kOriginal = -1;
constexpr int kOther = -2;

// A sprite showing the fourth texel (white) of a 4 x 1 texture whose first
// three texels (red, green, blue) are the animation's frames.
class AnimateTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        const uint8_t texels[] = {255, 0, 0,   255, 0,   255, 0,   255,
                                  0,   0, 255, 255, 255, 255, 255, 255};
        texture = new Texture2D();
        ASSERT_TRUE(texture->initWithData(texels, sizeof texels, Texture2D::PixelFormat::RGBA8888,
                                          4, 1, Size{4, 1}));
        texture->setAliasTexParameters();
        for (int i = 0; i < 3; ++i)
            frames.push_back(SpriteFrame::createWithTexture(texture, Rect(i, 0, 1, 1)));
        original = SpriteFrame::createWithTexture(texture, Rect(3, 0, 1, 1));
        // Kept by the fixture, so that a test may drain the autorelease pool.
        for (SpriteFrame* kept : frames)
            kept->retain();
        original->retain();
        sprite = Sprite::createWithSpriteFrame(original);
        ASSERT_NE(sprite, nullptr);
        sprite->retain();
    }
    void TearDown() override {
        if (sprite) {
            sprite->stopAllActions();
            sprite->release();
        }
        for (SpriteFrame* kept : frames)
            kept->release();
        if (original) original->release();
        if (texture) texture->release();
        AnimationCache::destroyInstance();
        AutoreleasePool::getInstance()->clear();
    }

    static void step(float dt) { Director::getInstance()->getActionManager()->update(dt); }
    Action* run(Action* action) {
        Director::getInstance()->getActionManager()->addAction(action, sprite, false);
        return action;
    }
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i])) return static_cast<int>(i);
        return sprite->isFrameDisplayed(original) ? kOriginal : kOther;
    }
    // The frames, each shown for its number of delay units.
    Animation* animation(const std::vector<float>& units, float delayPerUnit,
                         unsigned int loops = 1) {
        std::vector<AnimationFrame*> list;
        for (size_t i = 0; i < units.size(); ++i)
            list.push_back(AnimationFrame::create(frames[i % frames.size()], units[i]));
        return Animation::create(list, delayPerUnit, loops);
    }
    // What the sprite shows after each of `count` steps of dt.
    std::vector<int> shownPerStep(float dt, size_t count) {
        std::vector<int> seen;
        for (size_t i = 0; i < count; ++i) {
            step(dt);
            seen.push_back(shown());
        }
        return seen;
    }

    mobrel::test::GLFrame frame{32, 32};
    Texture2D* texture = nullptr;
    std::vector<SpriteFrame*> frames;
    SpriteFrame* original = nullptr;
    Sprite* sprite = nullptr;
};

struct ShownCase {
    const char* name;
    std::vector<float> units;
    float delayPerUnit;
    unsigned int loops;
    bool restore;
    float dt;
    std::vector<int> shownPerStep;
};

class AnimateShownTest : public AnimateTest, public ::testing::WithParamInterface<ShownCase> {};

// Which frame the sprite shows after each step, and after the end.
TEST_P(AnimateShownTest, FramePerStep) {
    const ShownCase& c = GetParam();
    Animation* frames = animation(c.units, c.delayPerUnit, c.loops);
    frames->setRestoreOriginalFrame(c.restore);
    run(Animate::create(frames));
    EXPECT_EQ(shown(), kOriginal) << "nothing changes before the first step";
    EXPECT_EQ(shownPerStep(c.dt, c.shownPerStep.size()), c.shownPerStep);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, AnimateShownTest,
    ::testing::Values(
        ShownCase{"EvenFrames", {1, 1, 1}, 0.5f, 1, false, 0.25f, {0, 1, 1, 2, 2, 2}},
        // Frames of 1, 2 and 1 units: they start at 0, 0.25 and 0.75 s.
        ShownCase{"DelayUnits", {1, 2, 1}, 0.25f, 1, false, 0.25f, {1, 1, 2, 2}},
        // Each loop starts again at the first frame; the last step leaves
        // the last frame.
        ShownCase{"Loops", {1, 1}, 0.5f, 3, false, 0.25f, {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1}},
        ShownCase{"BigStepLeavesLastFrame", {1, 1, 1}, 0.5f, 2, false, 100, {2}},
        ShownCase{
            "RestoresOriginalAtEnd", {1, 1, 1}, 0.5f, 1, true, 0.25f, {0, 1, 1, 2, 2, kOriginal}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first frame shows at once, at a step of no length. Taken off the
// sprite midway (stopAction), the animation is stopped: the sprite gets its
// original frame back when the animation asks for it, and otherwise keeps
// the frame it reached.
TEST_F(AnimateTest, StoppedMidway) {
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore ? "restoring" : "not restoring");
        sprite->setSpriteFrame(original);
        Animation* frames = animation({1, 1, 1}, 0.5f);
        frames->setRestoreOriginalFrame(restore);
        Action* animate = run(Animate::create(frames));
        step(0);
        EXPECT_EQ(shown(), 0);
        step(0.75f);
        ASSERT_EQ(shown(), 1);
        sprite->stopAction(animate);
        EXPECT_EQ(shown(), restore ? kOriginal : 1);
        step(1);
        EXPECT_EQ(shown(), restore ? kOriginal : 1);
    }
}

// Repeated, each run starts at the first frame again; a clone plays the
// same frames; the reverse plays them last to first.
TEST_F(AnimateTest, RepeatCloneReverse) {
    auto* animate = Animate::create(animation({1, 1, 1}, 0.5f));
    EXPECT_FLOAT_EQ(animate->getDuration(), 1.5f);
    run(Repeat::create(animate, 2));
    EXPECT_EQ(shownPerStep(0.5f, 6), (std::vector<int>{1, 2, 0, 1, 2, 2}));

    run(animate->clone());
    EXPECT_EQ(shownPerStep(0.5f, 3), (std::vector<int>{1, 2, 2}));

    Animate* reversed = animate->reverse();
    EXPECT_FLOAT_EQ(reversed->getDuration(), 1.5f);
    run(reversed);
    EXPECT_EQ(shownPerStep(0.25f, 6), (std::vector<int>{2, 1, 1, 0, 0, 0}));
}

// On a node that is not a sprite, Animate says so and does nothing.
TEST_F(AnimateTest, NotASprite) {
    Node* plain = Node::create();
    mobrel_test::CapturedOutput out(1);
    Director::getInstance()->getActionManager()->addAction(Animate::create(animation({1, 1}, 0.5f)),
                                                           plain, false);
    step(0.5f);
    step(0.5f);
    EXPECT_NE(out.text().find("Animate: the target is not a sprite"), std::string::npos);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

// A missing frame (a name the sprite-frame cache does not know) is left out
// with a line; the others play as if it was never listed.
TEST_F(AnimateTest, MissingFrameIsLeftOut) {
    mobrel_test::CapturedOutput out(1);
    Animation* list = Animation::createWithSpriteFrames({frames[0], nullptr, frames[2]}, 0.5f, 1);
    EXPECT_NE(out.text().find("Animation: a missing sprite frame is left out"), std::string::npos);
    ASSERT_EQ(list->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(list->getDuration(), 1);
    run(Animate::create(list));
    EXPECT_EQ(shownPerStep(0.5f, 2), (std::vector<int>{2, 2}));
}

// The animation cache keeps animations by name (retained), replaces one of
// the same name and forgets removed ones.
TEST_F(AnimateTest, AnimationCacheByName) {
    AnimationCache* cache = AnimationCache::getInstance();
    Animation* walk = animation({1, 1}, 0.1f);
    cache->addAnimation(walk, "walk");
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(cache->getAnimation("walk"), walk);
    EXPECT_EQ(walk->getFrames().size(), 2u);
    EXPECT_EQ(cache->getAnimation("jump"), nullptr);

    Animation* jump = animation({1}, 0.2f);
    cache->addAnimation(jump, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), jump);
    EXPECT_EQ(cache->getAnimationCount(), 1u);
    cache->removeAnimation("walk");
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}

// Through the director's frames, what is drawn is the frame the animation
// reached: the sprite's pixels change colour frame by frame.
TEST_F(AnimateTest, DrawnFramesThroughTheDirector) {
    Scene* scene = Scene::create();
    sprite->setScale(16);
    sprite->setPosition(16, 16);
    scene->addChild(sprite);
    frame.show(scene);
    frame.step(0);
    EXPECT_TRUE(mobrel::test::near(frame.pixel(16, 16), Color4B(255, 255, 255, 255)))
        << mobrel::test::describe(frame.pixel(16, 16));

    Animation* frames = animation({1, 1, 1}, 0.5f);
    frames->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(frames));
    const Color4B expected[] = {{0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (const Color4B& colour : expected) {
        frame.step(0.5f);
        EXPECT_TRUE(mobrel::test::near(frame.pixel(16, 16), colour))
            << mobrel::test::describe(frame.pixel(16, 16));
    }
}

} // namespace
