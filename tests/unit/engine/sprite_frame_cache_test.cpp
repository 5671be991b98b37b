/*
 * Runs the sprite frame cache against sheet files written on the spot: a test writes a PNG and a
 * plist into a temporary directory, loads the plist by its short name, and looks at the frames,
 * counts and log text that result. Textures are compared by pointer with what the texture cache
 * holds, so no pixels are read here. The caches, the file search paths and the autorelease pool
 * are singletons shared by all cases; the fixture points them at its own directory and tears them
 * down afterwards. Reference counts mean something only once the pool has been emptied.
 */
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::SpriteFrame;
using eng::SpriteFrameCache;
using eng::Vec2;
using mobrel::test::SheetFrame;
using mobrel::test::sheetPlist;

// The colour is of no account, since these tests compare rectangles, pointers and counts; the two
// unused arguments are the pixel position that writePng passes.
eng::Color4B Grey(int, int) { return {128, 128, 128, 255}; }

// Counts newline characters, so a message counts as a line only if it ends with one.
size_t LineCount(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Textures need a GL context: every case runs in a small headless frame,
// with the temporary directory as the only search path.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp and the test body does not run, but googletest still calls
        // TearDown, which therefore has to work without a GL context.
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        eng::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        ASSERT_TRUE(mobrel::test::writePng(m_dir.file("sheet.png"), 64, 64, Grey));
    }
    // The pool lets go of its frames before the caches go. All of this happens while m_frame still
    // exists, because members are destroyed after TearDown, so textures are deleted before the
    // frame they were made in.
    void TearDown() override {
        endFrame();
        SpriteFrameCache::destroyInstance();
        eng::TextureCache::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
    // Writing a name a second time replaces the sheet on disk, which several tests use to tell a
    // fresh read from a cached one.
    void writeSheet(const std::string& name, int format, const std::vector<SheetFrame>& frames,
                    const std::string& texture = "sheet.png") {
        mobrel_test::writeFile(m_dir.file(name), sheetPlist(format, frames, texture));
    }
    // Textures are keyed by full path even when loaded by short name, so the name is completed
    // with the temporary directory first.
    eng::Texture2D* cachedTexture(const std::string& name) {
        return eng::TextureCache::getInstance()->getTextureForKey(m_dir.file(name));
    }
    // Frames just made are also held by the autorelease pool until the
    // frame ends; reference counts are read after that.
    static void endFrame() { eng::AutoreleasePool::getInstance()->clear(); }

    mobrel::test::GLFrame m_frame{32, 32};
    mobrel_test::TempDir m_dir;
};

const SheetFrame kPlain{"plain.png", Rect(0, 0, 16, 16), false, {0, 0}, {16, 16}, {}};
// A 10x12 part cut from a 14x20 picture; its centre lies 1 right of and 2 below the centre of the
// whole.
const SheetFrame kTrimmed{"trimmed.png", Rect(16, 2, 10, 12), false, {1, -2}, {14, 20}, {}};
// The rectangle gives the upright size, 12x6; turned in the sheet it takes up 6 columns and 12
// rows. The half in the offset shows that fractions survive the way through the text.
const SheetFrame kTurned{"turned.png", Rect(32, 0, 12, 6), true, {-1.5f, 1}, {16, 10}, {}};

// The ASSERT returns from this helper only, which spares the lines below a null frame but lets the
// calling test go on.
void ExpectFrame(SpriteFrame* frame, const SheetFrame& expected, eng::Texture2D* texture) {
    ASSERT_NE(frame, nullptr) << expected.name;
    EXPECT_EQ(frame->getRect(), expected.rect) << expected.name;
    EXPECT_EQ(frame->isRotated(), expected.rotated) << expected.name;
    EXPECT_EQ(frame->getOffset(), expected.offset) << expected.name;
    EXPECT_EQ(frame->getOriginalSize(), expected.original) << expected.name;
    EXPECT_EQ(frame->getTexture(), texture) << expected.name;
}

// Every format describes the same frames; rotation exists from format 2 on.
TEST_F(SpriteFrameCacheTest, EveryFormatGivesTheSameFrames) {
    struct Case {
        int format;
        std::vector<SheetFrame> frames;
    };
    const Case cases[] = {
        {0, {kPlain, kTrimmed}},
        {1, {kPlain, kTrimmed}},
        {2, {kPlain, kTrimmed, kTurned}},
        {3, {kPlain, kTrimmed, kTurned}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        writeSheet("sheet.plist", c.format, c.frames);
        ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheet.plist"));
        EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheet.plist"));
        // None of these frames has aliases, so names and frames are equal in number.
        EXPECT_EQ(cache()->getSpriteFrameCount(), c.frames.size());
        for (const SheetFrame& expected : c.frames)
            ExpectFrame(cache()->getSpriteFrameByName(expected.name), expected,
                        cachedTexture("sheet.png"));
        // Makes the cache forget sheet.plist as well. Otherwise the next round would take the file
        // as loaded, and format 1 would pass on the frames left by format 0.
        cache()->removeSpriteFrames();
    }
}

// Format 0 sheets of old packers carry negative original sizes.
TEST_F(SpriteFrameCacheTest, FormatZeroTakesOriginalSizesAsAbsoluteValues) {
    SheetFrame negative = kTrimmed;
    negative.original = {-14, -20};
    writeSheet("old.plist", 0, {negative}, "");
    // The texture is passed with the call, so this case depends on nothing but how the sizes are
    // read.
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("old.plist", "sheet.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png")->getOriginalSize(), (Size{14, 20}));
}

TEST_F(SpriteFrameCacheTest, AliasesNameTheSameFrame) {
    SheetFrame aliased = kTurned;
    aliased.aliases = {"turned_idle.png", "turned_walk.png"};
    writeSheet("aliases.plist", 3, {aliased, kPlain});
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("aliases.plist"));
    SpriteFrame* frame = cache()->getSpriteFrameByName("turned.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("turned_idle.png"), frame);
    EXPECT_EQ(cache()->getSpriteFrameByName("turned_walk.png"), frame);
    endFrame();
    // The pool's reference went with endFrame and looking a frame up adds none, which leaves
    // turned.png, turned_idle.png and turned_walk.png.
    EXPECT_EQ(frame->getReferenceCount(), 3u); // one per name

    // Takes the aliases away along with the main names. The cache held the last references, so
    // frame must not be used after this.
    cache()->removeSpriteFramesFromFile("aliases.plist");
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
}

// The texture a sheet names is looked for beside the sheet; without a name
// it is the sheet's own name with ".png"; a texture (file) given wins.
TEST_F(SpriteFrameCacheTest, FindsTheTextureBesideTheSheet) {
    ASSERT_TRUE(eng::FileUtils::createDirectory(m_dir.file("sheets")));
    ASSERT_TRUE(mobrel::test::writePng(m_dir.file("sheets/named.png"), 32, 32, Grey));
    ASSERT_TRUE(mobrel::test::writePng(m_dir.file("sheets/unnamed.png"), 32, 32, Grey));
    mobrel_test::writeFile(m_dir.file("sheets/named.plist"), sheetPlist(2, {kPlain}, "named.png"));
    mobrel_test::writeFile(m_dir.file("sheets/unnamed.plist"), sheetPlist(0, {kTrimmed}, ""));
    // Names a texture that exists, so that the one passed at loading has something to win against.
    mobrel_test::writeFile(m_dir.file("sheets/given.plist"), sheetPlist(2, {kTurned}, "named.png"));

    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/named.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/unnamed.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/given.plist", "sheet.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getTexture(),
              cachedTexture("sheets/named.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png")->getTexture(),
              cachedTexture("sheets/unnamed.png"));
    EXPECT_EQ(cache()->getSpriteFrameByName("turned.png")->getTexture(),
              cachedTexture("sheet.png"));

    eng::Texture2D* texture = cachedTexture("sheets/unnamed.png");
    // absent.png is never written: the load can succeed only if the passed texture is used without
    // looking for the named one.
    writeSheet("own.plist", 3, {kTrimmed}, "absent.png");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("own.plist", texture));
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png")->getTexture(), texture);
}

// Bad sheets are one log line naming what is wrong, and add nothing.
TEST_F(SpriteFrameCacheTest, RefusesBadSheetsWithOneLine) {
    // Leaves the plist element open; cases that are meant to parse close it themselves, and
    // broken.plist stops in the middle.
    const std::string header = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    // Well-formed XML with a known format and an existing texture; the x where a number belongs is
    // the one thing wrong.
    const std::string badFrame =
        "<dict><key>frames</key><dict><key>hero.png</key><dict><key>frame</key>"
        "<string>{{1,2},{x,4}}</string></dict></dict><key>metadata</key><dict><key>format"
        "</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>"
        "</dict></dict></plist>";
    std::string unknownFormat = sheetPlist(2, {kPlain}, "sheet.png");
    // The 20 is the length of the text searched for. If sheetPlist wrote the format differently,
    // find would give npos and replace would throw instead of leaving a good sheet in the test.
    unknownFormat.replace(unknownFormat.find("<integer>2</integer>"), 20, "<integer>7</integer>");
    struct Case {
        std::string file;
        std::string content; // empty: the file is not written
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"absent.plist", "", {"absent.plist", "not found"}},
        {"broken.plist", header + "<dict><key>frames</key>", {"broken.plist"}},
        {"array.plist", header + "<array/></plist>", {"array.plist", "not a sprite sheet"}},
        {"noframes.plist", header + "<dict/></plist>", {"noframes.plist", "\"frames\""}},
        {"unknown.plist", unknownFormat, {"unknown.plist", "format 7"}},
        {"gone.plist", sheetPlist(2, {kPlain}, "gone.png"), {"gone.plist", "gone.png"}},
        {"garbage.plist", header + badFrame, {"garbage.plist", "hero.png", "{{1,2},{x,4}}"}},
        {"negative.plist",
         sheetPlist(1, {{"minus.png", Rect(0, 0, -4, 4), false, {}, {4, 4}, {}}}, "sheet.png"),
         {"negative.plist", "minus.png", "negative"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!c.content.empty()) mobrel_test::writeFile(m_dir.file(c.file), c.content);
        // Set up after the file is written and just before the load, so the text holds what the
        // load logs.
        mobrel_test::CapturedOutput out(1);
        EXPECT_FALSE(cache()->addSpriteFramesWithFile(c.file));
        std::string log = out.text();
        EXPECT_EQ(LineCount(log), 1u) << log;
        for (const std::string& part : c.logged)
            EXPECT_NE(log.find(part), std::string::npos) << part << " in " << log;
        // The cases share one cache without clearing it, so this also shows that no earlier case
        // left a frame behind.
        EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(c.file));
    }
}

// One bad frame costs that frame only.
TEST_F(SpriteFrameCacheTest, SkipsABadFrameAndKeepsTheOthers) {
    std::string text = sheetPlist(2, {kPlain, kTrimmed}, "sheet.png");
    // Drops the last closing brace of the trimmed frame's rectangle, 16 characters becoming 15;
    // the plist itself stays valid.
    text.replace(text.find("{{16,2},{10,12}}"), 16, "{{16,2},{10,12}");
    mobrel_test::writeFile(m_dir.file("mixed.plist"), text);
    mobrel_test::CapturedOutput out(1);
    // One good frame is enough for success, whereas garbage.plist above, whose single frame is
    // bad, is refused.
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("mixed.plist"));
    std::string log = out.text();
    EXPECT_EQ(LineCount(log), 1u) << log;
    EXPECT_NE(log.find("trimmed.png"), std::string::npos) << log;
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_NE(cache()->getSpriteFrameByName("plain.png"), nullptr);
}

// A sheet is read once; after one of its frames was removed, loading it
// again reads it again.
TEST_F(SpriteFrameCacheTest, ReadsASheetOnceWhileItsFramesLast) {
    writeSheet("once.plist", 2, {kPlain, kTrimmed});
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("once.plist"));
    SheetFrame moved = kPlain;
    moved.rect = Rect(40, 40, 8, 8);
    // The file now differs from what the cache read: plain.png has moved from (0, 0) to (40, 40).
    // The rectangle reported below tells which version is in use.
    writeSheet("once.plist", 2, {moved, kTrimmed});

    EXPECT_TRUE(cache()->addSpriteFramesWithFile("once.plist"));
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getRect(), kPlain.rect);

    cache()->removeSpriteFrameByName("trimmed.png");
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("once.plist"));
    EXPECT_TRUE(cache()->addSpriteFramesWithFile("once.plist"));
    // plain.png was still cached, so the second read replaces frames that are present and does not
    // merely fill in the missing one.
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png")->getRect(), moved.rect);
    EXPECT_NE(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovesTheFramesOfAFileOrATexture) {
    ASSERT_TRUE(mobrel::test::writePng(m_dir.file("other.png"), 16, 16, Grey));
    writeSheet("first.plist", 2, {kPlain, kTrimmed});
    writeSheet("second.plist", 3, {kTurned}, "other.png");
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("first.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("second.plist"));
    // Made from a file name, this frame belongs to no sheet, so removing by file could not reach
    // it.
    cache()->addSpriteFrame(SpriteFrame::create("other.png", Rect(0, 0, 4, 4)), "lazy.png");
    ASSERT_EQ(cache()->getSpriteFrameCount(), 4u);

    cache()->removeSpriteFramesFromFile("first.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("plain.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("first.plist"));

    // The frame not loaded yet uses the same texture once it is.
    cache()->removeSpriteFramesFromTexture(cachedTexture("other.png"));
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, RemovingByTextureLoadsNoTexture) {
    cache()->addSpriteFrame(SpriteFrame::create("sheet.png", Rect(0, 0, 4, 4)), "lazy.png");
    ASSERT_TRUE(mobrel::test::writePng(m_dir.file("other.png"), 16, 16, Grey));
    eng::Texture2D* other = eng::TextureCache::getInstance()->addImage("other.png");
    // Only other.png is loaded at this point. Asking lazy.png for its texture in order to compare
    // would load sheet.png and raise the count from 1 to 2.
    size_t textures = eng::TextureCache::getInstance()->getTextureCount();

    cache()->removeSpriteFramesFromTexture(other);
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), textures);
    EXPECT_NE(cache()->getSpriteFrameByName("lazy.png"), nullptr);
}

// Unused: held by nobody but the cache (under each of its names).
TEST_F(SpriteFrameCacheTest, RemovesUnusedFramesOnly) {
    SheetFrame aliased = kTurned;
    aliased.aliases = {"turned_idle.png"};
    writeSheet("used.plist", 3, {kPlain, kTrimmed, aliased});
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("used.plist"));
    // Without this the pool's references would make all the frames look used.
    endFrame();
    SpriteFrame* kept = cache()->getSpriteFrameByName("trimmed.png");
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->retain();

    // turned.png has two references, one for each of its names, and still has to go: comparing the
    // count with 1 would not do.
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache()->getSpriteFrameByName("trimmed.png"), kept);
    EXPECT_EQ(kept->getReferenceCount(), 2u);

    cache()->removeSpriteFrames();
    EXPECT_EQ(cache()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getRect(), kTrimmed.rect); // still a whole frame
    kept->release();
}

TEST_F(SpriteFrameCacheTest, AddingAFrameUnderATakenNameReplacesIt) {
    SpriteFrame* first = SpriteFrame::create("sheet.png", Rect(0, 0, 4, 4));
    SpriteFrame* second = SpriteFrame::create("sheet.png", Rect(4, 0, 4, 4));
    // Keeps first alive after the cache and the pool have both let go of it, so that its count can
    // still be read: 1, the test's own.
    first->retain();
    cache()->addSpriteFrame(first, "name.png");
    cache()->addSpriteFrame(second, "name.png");
    endFrame();
    EXPECT_EQ(cache()->getSpriteFrameByName("name.png"), second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    first->release();
    EXPECT_EQ(cache()->getSpriteFrameByName("other.png"), nullptr);
}

// A frame made from a file name loads its texture through the texture
// cache when first asked for it.
TEST_F(SpriteFrameCacheTest, FrameLoadsItsTextureOnFirstUse) {
    SpriteFrame* frame = SpriteFrame::create("sheet.png", Rect(8, 8, 16, 16));
    EXPECT_EQ(eng::TextureCache::getInstance()->getTextureCount(), 0u);
    EXPECT_EQ(frame->getTextureFile(), "sheet.png");
    // With no original size given, the frame takes that of its rectangle.
    EXPECT_EQ(frame->getOriginalSize(), (Size{16, 16}));
    eng::Texture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, cachedTexture("sheet.png"));

    SpriteFrame* copy = frame->clone();
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_EQ(copy->getRect(), frame->getRect());

    mobrel_test::CapturedOutput out(1);
    // Making the frame succeeds even though the file is missing; the failure appears as a null
    // texture when it is asked for.
    EXPECT_EQ(SpriteFrame::create("absent.png", Rect(0, 0, 1, 1))->getTexture(), nullptr);
}

} // namespace
