#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/scene/Director.h"
#include "tests/support/TrackedRef.h"

namespace {

using eng::AutoreleasePool;

using Tracked = mobrel_test::TrackedRef;

class RefTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pool()->size(), 0u); }
    void TearDown() override {
        pool()->clear();
        eng::Director::destroyInstance();
    }

    static AutoreleasePool* pool() { return AutoreleasePool::getInstance(); }
};

// The count moves with each retain and release; the last release deletes.
TEST_F(RefTest, RetainAndReleaseCountAndTheLastReleaseDeletes) {
    bool destroyed = false;
    auto* object = new Tracked(&destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->retain();
    object->retain();
    EXPECT_EQ(object->getReferenceCount(), 3u);
    object->release();
    object->release();
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_FALSE(destroyed);
    object->release();
    EXPECT_TRUE(destroyed);
}

// autorelease() keeps the count until the pool is cleared, then releases
// once per call.
TEST_F(RefTest, AutoreleaseReleasesOncePerCallAtClear) {
    bool destroyed = false;
    auto* object = new Tracked(&destroyed);
    object->retain();
    object->retain();
    EXPECT_EQ(object->autorelease(), object);
    object->autorelease();
    EXPECT_EQ(object->getReferenceCount(), 3u);
    EXPECT_TRUE(pool()->contains(object));
    EXPECT_EQ(pool()->size(), 2u);

    pool()->clear();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_FALSE(pool()->contains(object));
    EXPECT_EQ(pool()->size(), 0u);

    object->autorelease();
    pool()->clear();
    EXPECT_TRUE(destroyed);
}

// A destructor run by clear() that autoreleases another object queues it for
// the next clear, not the one under way.
TEST_F(RefTest, ObjectsAutoreleasedWhileClearingWaitForTheNextClear) {
    bool secondDestroyed = false;
    auto* second = new Tracked(&secondDestroyed);
    bool firstDestroyed = false;
    (new Tracked(&firstDestroyed, [second] { second->autorelease(); }))->autorelease();

    pool()->clear();
    EXPECT_TRUE(firstDestroyed);
    EXPECT_FALSE(secondDestroyed);
    EXPECT_TRUE(pool()->contains(second));

    pool()->clear();
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(pool()->size(), 0u);
}

// Every frame of the director ends by draining the pool.
TEST_F(RefTest, DirectorFrameDrainsThePool) {
    bool destroyed = false;
    (new Tracked(&destroyed))->autorelease();
    eng::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(pool()->size(), 0u);
}

} // namespace
