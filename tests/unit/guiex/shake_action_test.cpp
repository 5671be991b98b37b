#include "Classes/guiEX/ShakeAction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace {

using eng::Vec2;

// Hands out the given numbers in order, then starts over.
RandomSource sequence(std::vector<uint32_t> numbers) {
    size_t next = 0;
    return [numbers, next]() mutable { return numbers[next++ % numbers.size()]; };
}

// The offset the shake must make of one number: number * 2^-31 * 2s - s.
float expectedOffset(uint32_t number, float strength) {
    return static_cast<float>(number / 2147483648.0 * 2 * strength - strength);
}

class ShakeActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        node = eng::Node::create();
        node->retain();
        node->setPosition(start);
    }
    void TearDown() override {
        node->release();
        eng::AutoreleasePool::getInstance()->clear();
        eng::Director::destroyInstance();
    }
    static void step(float dt) { eng::Director::getInstance()->getActionManager()->update(dt); }
    void run(ShakeAction* shake) {
        eng::Director::getInstance()->getActionManager()->addAction(shake, node, false);
    }
    // Each step's offset from the start, for `steps` steps of dt.
    std::vector<Vec2> offsets(int steps, float dt) {
        std::vector<Vec2> seen;
        for (int i = 0; i < steps; ++i) {
            step(dt);
            seen.push_back(node->getPosition() - start);
        }
        return seen;
    }

    eng::Node* node = nullptr;
    const Vec2 start{40, -12};
};

// Each frame takes two numbers, x first, and maps them onto
// [-strength, strength) of its axis: the smallest number gives -strength,
// the largest just under +strength (which a float position rounds to it).
TEST_F(ShakeActionTest, OffsetsFollowTheSourceWithinTheStrength) {
    const std::vector<uint32_t> numbers = {0,         kRandomSourceMax, 1u << 30,
                                           123456789, kRandomSourceMax, 0};
    ShakeAction* shake = ShakeAction::createWithStrength(1, 10, 4);
    shake->setRandomSource(sequence(numbers));
    run(shake);
    std::vector<Vec2> seen = offsets(3, 0.1f);
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(seen[i].x, expectedOffset(numbers[2 * i], 10));
        EXPECT_FLOAT_EQ(seen[i].y, expectedOffset(numbers[2 * i + 1], 4));
        EXPECT_GE(seen[i].x, -10.0f);
        EXPECT_LE(seen[i].x, 10.0f);
        EXPECT_GE(seen[i].y, -4.0f);
        EXPECT_LE(seen[i].y, 4.0f);
    }
    EXPECT_FLOAT_EQ(seen[0].x, -10);
    EXPECT_FLOAT_EQ(seen[2].y, -4);
}

// The C library's generator (the default source) stays within the strength,
// and one seed replays the same shake.
TEST_F(ShakeActionTest, SeededLibraryGeneratorReplaysTheShake) {
    std::srand(7);
    run(ShakeAction::create(1, 5));
    std::vector<Vec2> first = offsets(20, 0.01f);
    node->stopAllActions();
    std::srand(7);
    run(ShakeAction::create(1, 5));
    std::vector<Vec2> second = offsets(20, 0.01f);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i], second[i]) << i;
        EXPECT_LT(std::abs(first[i].x), 5.0f + 1e-4f);
        EXPECT_LT(std::abs(first[i].y), 5.0f + 1e-4f);
    }
}

TEST_F(ShakeActionTest, ZeroStrengthLeavesTheNodeInPlace) {
    run(ShakeAction::create(0.5f, 0));
    for (Vec2 offset : offsets(6, 0.1f))
        EXPECT_EQ(offset, Vec2{});
}

// The last frame shakes too (the progress reaches 1 there), and the end
// still puts the node back exactly.
TEST_F(ShakeActionTest, EndingPutsTheNodeBackAtItsStart) {
    ShakeAction* shake = ShakeAction::create(0.3f, 8);
    shake->setRandomSource(sequence({kRandomSourceMax}));
    run(shake);
    step(0.1f);
    EXPECT_NE(node->getPosition(), start);
    step(0.1f);
    step(0.15f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), start);
}

TEST_F(ShakeActionTest, StoppingPutsTheNodeBackAtItsStart) {
    ShakeAction* shake = ShakeAction::create(5, 8);
    shake->setRandomSource(sequence({0}));
    run(shake);
    step(0.1f);
    EXPECT_EQ(node->getPosition(), (start - Vec2{8, 8}));
    node->stopAction(shake);
    EXPECT_EQ(node->getPosition(), start);
}

// The start is read when the shake starts, so a node moved between two runs
// returns to its new place.
TEST_F(ShakeActionTest, StartPositionIsWhereTheNodeIsWhenItStarts) {
    ShakeAction* shake = ShakeAction::create(0.1f, 3);
    run(shake->clone());
    offsets(2, 0.1f);
    node->setPosition(5, 5);
    run(shake->clone());
    offsets(2, 0.1f);
    EXPECT_EQ(node->getPosition(), (Vec2{5, 5}));
}

// Clone and reverse are new, unstarted shakes of the same duration and
// strengths that draw from the same source: run on the same numbers they
// make the same offsets.
TEST_F(ShakeActionTest, CloneAndReverseAreTheSameShake) {
    const std::vector<uint32_t> numbers = {5, 1u << 29, 77777, 1u << 31 >> 1};
    ShakeAction* original = ShakeAction::createWithStrength(0.4f, 6, 2);
    original->setRandomSource(sequence(numbers));
    for (ShakeAction* copy : {original->clone(), original->reverse()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, original);
        EXPECT_FLOAT_EQ(copy->getDuration(), 0.4f);
        EXPECT_FLOAT_EQ(copy->getStrengthX(), 6);
        EXPECT_FLOAT_EQ(copy->getStrengthY(), 2);
        EXPECT_EQ(copy->getTarget(), nullptr);
        run(copy);
        std::vector<Vec2> seen = offsets(2, 0.1f);
        EXPECT_FLOAT_EQ(seen[0].x, expectedOffset(numbers[0], 6));
        EXPECT_FLOAT_EQ(seen[1].y, expectedOffset(numbers[3], 2));
        node->stopAllActions();
    }
}

TEST_F(ShakeActionTest, NegativeDurationCountsAsZero) {
    ShakeAction* shake = ShakeAction::create(-1, 4);
    EXPECT_FLOAT_EQ(shake->getDuration(), 0);
    run(shake);
    step(0.016f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), start);
}

} // namespace
