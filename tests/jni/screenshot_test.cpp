// Screenshots through the facade and the application's real desktop Java
// side in a JVM: the file lands under the writable directory, its copy in the
// screenshot directory, and an independent PNG reader finds the frame's pixels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/CCrossPlatform.h"
#include "Classes/JavaCalls.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/jni/JavaStaticCalls.h"
#include "tests/jni/TestJvm.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"
#include "tests/support/PngReference.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::readFile;

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_env = mobrel_test::TestJvmEnv(MOBREL_TEST_CLASS_PATH);
        ASSERT_TRUE(m_env);
        // Made before the check for a GL context, so a skipped test also has this global reference
        // to give back in TearDown.
        m_activity = mobrel_test::NewDesktopActivity(m_env, writable.path());
        ASSERT_TRUE(m_activity);
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        // Quarters of four colours, so a flipped or shifted copy shows.
        eng::Scene* scene = kept(eng::Scene::create());
        const eng::Color4B colors[] = {
            {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {250, 250, 20, 255}};
        for (int i = 0; i < 4; ++i) {
            eng::LayerColor* quarter = eng::LayerColor::create(colors[i], 20, 12);
            // i % 2 picks the column and i / 2 the row, so the corners are (0, 0), (20, 0), (0,
            // 12) and (20, 12), and four 20 by 12 layers fill the 40 by 24 frame exactly.
            quarter->setPosition(20.0f * (i % 2), 12.0f * (i / 2));
            scene->addChild(quarter);
        }
        frame.show(scene);
        frame.step();
    }
    void TearDown() override {
        // The pool is emptied here, while the frame member still exists; members are destroyed
        // only after TearDown.
        eng::AutoreleasePool::getInstance()->clear();
        if (m_env) {
            if (m_activity) m_env->DeleteGlobalRef(m_activity);
            EXPECT_FALSE(m_env->ExceptionCheck());
        }
    }

    // Members are destroyed in reverse order: kept goes first, then the frame, and the directory
    // last.
    mobrel_test::TempDir writable;
    mobrel::test::GLFrame frame{40, 24};
    mobrel::test::KeptRefs kept;

private:
    JNIEnv* m_env = nullptr;
    jobject m_activity = nullptr;
};

TEST_F(ScreenshotTest, ScreenGoesUnderTheWritableDirectoryWithACopyInTheScreenshots) {
    std::string path = CCrossPlatform::Cut_Screen_To_File("shot.png");
    EXPECT_EQ(path, writable.file("shot.png"));
    std::string copy = writable.file("screenshots/shot.png");
    // Checked first because two empty results would also compare equal on the next line.
    ASSERT_FALSE(readFile(path).empty());
    EXPECT_EQ(readFile(copy), readFile(path));

    mobrel_test::DecodedPng png = mobrel_test::decodeWithReference(path);
    ASSERT_EQ(png.width, 40);
    ASSERT_EQ(png.height, 24);
    ASSERT_EQ(png.channels, 4);
    ASSERT_EQ(png.rows.size(), 24u);
    std::vector<uint8_t> screen = frame.pixels(); // bottom row first
    for (int y = 0; y < 24; ++y) {
        // PNG rows run from the top and the frame's from the bottom, so row y is matched with row
        // 23 - y. For y = 0 that is byte 23 * 160 = 3680, with 160 bytes to a row of 40 RGBA
        // pixels.
        const uint8_t* expected = &screen[static_cast<size_t>(23 - y) * 40 * 4];
        ASSERT_EQ(png.rows[y], std::vector<uint8_t>(expected, expected + 40 * 4)) << "row " << y;
    }
}

TEST_F(ScreenshotTest, NodeGoesIntoTheScreenshotDirectory) {
    eng::LayerColor* node = kept(eng::LayerColor::create({9, 8, 7, 255}, 8, 8));
    std::string log;
    std::string path;
    {
        mobrel_test::CapturedOutput out(1);
        // The image is larger than the node, 12 by 10 against 8 by 8, so that part of it stays
        // uncovered.
        path = CCrossPlatform::Cut_Node_To_File(node, "node.png", 12, 10);
        // Read inside the block, while standard output is still redirected.
        log = out.text();
    }
    EXPECT_EQ(path, writable.file("screenshots/node.png"));
    EXPECT_EQ(log, "[mobrel] Cut_Node_To_File: " + path + "\n");
    mobrel_test::DecodedPng png = mobrel_test::decodeWithReference(path);
    ASSERT_EQ(png.width, 12);
    ASSERT_EQ(png.height, 10);
    ASSERT_EQ(png.rows.size(), 10u);
    // Row 9 is the bottom one: its first pixel has the node's colour, which puts the node in the
    // bottom left corner. An 8 high node does not reach row 0, where the background is opaque
    // white.
    EXPECT_EQ(std::vector<uint8_t>(png.rows[9].begin(), png.rows[9].begin() + 4),
              (std::vector<uint8_t>{9, 8, 7, 255}));
    EXPECT_EQ(std::vector<uint8_t>(png.rows[0].begin(), png.rows[0].begin() + 4),
              (std::vector<uint8_t>{255, 255, 255, 255}));
}

// Exact equality means the facade passes the figure on in the cache's own unit, without scaling
// it.
TEST_F(ScreenshotTest, UsedTextureMemoryIsTheTextureCachesFigure) {
    EXPECT_EQ(CCrossPlatform::GetUsedTextureMemory(),
              static_cast<double>(eng::TextureCache::getInstance()->getCachedTextureMemory()));
}

} // namespace
