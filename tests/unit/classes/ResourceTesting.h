#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/WallClock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ArmatureDataManager.h"
#include "tests/support/GLFrame.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"

namespace mobrel_test {

// Real textures and sheets in a small headless frame, files in a temporary
// directory (the only search path), the wall clock set by the test.
class ResourceTest : public ::testing::Test {
protected:
    static constexpr int64_t kStart = 1700000000;

    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        eng::FileUtils::getInstance()->setSearchPaths({dir.path()});
        eng::setWallClockSeconds(kStart);
    }
    void TearDown() override {
        eng::AutoreleasePool::getInstance()->clear();
        eng::ArmatureDataManager::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        eng::FileUtils::destroyInstance();
        eng::clearWallClock();
    }

    void advanceClock(int64_t seconds) {
        now += seconds;
        eng::setWallClockSeconds(now);
    }

    // A size x size PNG of one colour; returns its full path.
    std::string writeTexture(const std::string& name, int size = 2,
                             eng::Color4B color = {200, 30, 30, 255}) {
        EXPECT_TRUE(mobrel::test::writePng(dir.file(name), size, size,
                                           [color](int, int) { return color; }));
        return dir.file(name);
    }

    // A sheet of 8x8 frames in a row over "<stem>.png"; returns its full path.
    std::string writeSheet(const std::string& stem, const std::vector<std::string>& names) {
        int width = 8 * static_cast<int>(names.size());
        EXPECT_TRUE(mobrel::test::writePng(dir.file(stem + ".png"), width, 8,
                                           [](int x, int) -> eng::Color4B {
                                               return {static_cast<uint8_t>(x * 8), 100, 50, 255};
                                           }));
        std::vector<mobrel::test::SheetFrame> frames;
        for (size_t i = 0; i < names.size(); ++i)
            frames.push_back({names[i], eng::Rect(8.0f * i, 0, 8, 8), false, {}, {8, 8}, {}});
        writeFile(dir.file(stem + ".plist"), mobrel::test::sheetPlist(2, frames, stem + ".png"));
        return dir.file(stem + ".plist");
    }

    eng::Texture2D* cached(const std::string& path) {
        return eng::TextureCache::getInstance()->getTextureForKey(path);
    }
    // The cache's reference count of the texture; 0 when it is not cached.
    unsigned int references(const std::string& path) {
        eng::Texture2D* texture = cached(path);
        return texture ? texture->getReferenceCount() : 0;
    }

    TempDir dir;
    mobrel::test::GLFrame frame{16, 16};
    int64_t now = kStart;
};

} // namespace mobrel_test
