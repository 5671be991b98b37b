#include "Classes/CallFunManager.h"

#include <gtest/gtest.h>

namespace {

// The maps are process-wide and only grow, so the whole registration story
// runs in one test, starting from the empty registry of a fresh process.
TEST(CallFunManager, IndicesStartAtOneAndGrowPerNewHandler) {
    EXPECT_EQ(CallFunManager::getIndex(17), 0);
    EXPECT_EQ(CallFunManager::setFunction(17), 1);
    EXPECT_EQ(CallFunManager::setFunction(17), 1);
    EXPECT_EQ(CallFunManager::setFunction(4), 2);
    EXPECT_EQ(CallFunManager::setFunction(99), 3);
    EXPECT_EQ(CallFunManager::setFunction(4), 2);
    EXPECT_EQ(CallFunManager::setFunction(5), 4);

    const struct {
        int index;
        int handler;
    } entries[] = {{1, 17}, {2, 4}, {3, 99}, {4, 5}};
    for (const auto& entry : entries) {
        EXPECT_EQ(CallFunManager::getFunction(entry.index), entry.handler) << entry.index;
        EXPECT_EQ(CallFunManager::getIndex(entry.handler), entry.index) << entry.handler;
    }
}

TEST(CallFunManager, UnknownKeysGiveZero) {
    EXPECT_EQ(CallFunManager::getFunction(0), 0);
    EXPECT_EQ(CallFunManager::getFunction(-1), 0);
    EXPECT_EQ(CallFunManager::getFunction(1000000), 0);
    EXPECT_EQ(CallFunManager::getIndex(-42), 0);
    EXPECT_EQ(CallFunManager::getIndex(1000000), 0);
}

} // namespace
