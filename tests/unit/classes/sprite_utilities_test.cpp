/*
 * Exercises sprite frame lookup, animation building, frame release and node capture against real
 * sheets and a real GL frame. The first fixture writes small sheets, indexes or loads them, and
 * then compares what the helpers return with the shared frame cache. The second draws a
 * two-coloured node and follows a capture through its stages: the request, the next drawn frame,
 * the Lua callback that receives the sprite, and one more frame in which that sprite is visible.
 * Pixel probes then tell whether the picture arrived whole and the right way up. The cache and the
 * Lua engine are shared singletons, so state has to be torn down between tests.
 */
#include "Classes/CSpriteBaseFun.h"
#include "Classes/CSpriteManager.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <tolua++.h>
#include <vector>

#include "Classes/CallFunManager.h"
#include "engine/actions/Animation.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaStack.h"
#include "tests/support/EngineLogLines.h"
#include "tests/support/KeptRefs.h"
#include "tests/unit/classes/ResourceTesting.h"

namespace {

using eng::Color4B;
using mobrel::test::describe;
using mobrel_test::logOf;

class SpriteManagerTest : public mobrel_test::ResourceTest {
protected:
    // The manager is emptied before the base fixture takes down the resources it was indexed from.
    void TearDown() override {
        sprites.Destroy();
        ResourceTest::TearDown();
    }
    eng::SpriteFrameCache* cache() { return eng::SpriteFrameCache::getInstance(); }

    CSpriteManager sprites;
};

TEST_F(SpriteManagerTest, FrameOfADroppedSheetComesBackByName) {
    std::string sheet = writeSheet("icons", {"icon_a", "icon_b"});
    sprites.Init("icons.plist");
    // The index counts frame names, not sheets: one sheet with two frames gives 2.
    EXPECT_EQ(sprites.GetIndexedCount(), 2u);
    EXPECT_EQ(cache()->getSpriteFrameByName("icon_a"), nullptr) << "indexing loads nothing";

    eng::SpriteFrame* frame = sprites.GetSprite("icon_b");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame, cache()->getSpriteFrameByName("icon_b"));
    // Dropping the sheet empties the cache but not the manager's index, so the next GetSprite can
    // still find which plist to load again.
    cache()->removeSpriteFramesFromFile(sheet);
    ASSERT_EQ(cache()->getSpriteFrameByName("icon_b"), nullptr);
    EXPECT_NE(sprites.GetSprite("icon_b"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("icon_a"), nullptr) << "the whole sheet is back";

    // An unknown name gives null and exactly one log line; the null name after it gives null as
    // well.
    std::string log = logOf([&] { EXPECT_EQ(sprites.GetSprite("nowhere"), nullptr); });
    EXPECT_EQ(log, "GAME: CSpriteManager: Frame 'nowhere' not found in plist\n");
    EXPECT_EQ(sprites.GetSprite(nullptr), nullptr);
}

// The first sheet indexed for a name keeps it.
TEST_F(SpriteManagerTest, TwoSheetsWithOneFrameNameReloadTheFirstIndexed) {
    std::string first = writeSheet("first", {"shared", "only_first"});
    std::string second = writeSheet("second", {"shared", "only_second"});
    sprites.preLoad({"first.plist", "second.plist"});
    // Four names were written, but "shared" counts once: shared, only_first and only_second make
    // 3.
    EXPECT_EQ(sprites.GetIndexedCount(), 3u);
    ASSERT_NE(sprites.GetSprite("shared"), nullptr);
    // The lookup loads just the sheet that owns the name, so the second one stays unloaded
    // although it is indexed.
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded(first));
    EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded(second));
}

// The missing sheet does not end the loop, but the empty name does: "two.plist" comes after it, so
// only f1 is counted.
TEST_F(SpriteManagerTest, PreLoadIndexesUpToTheFirstEmptyNameAndSkipsMissingSheets) {
    writeSheet("one", {"f1"});
    writeSheet("two", {"f2"});
    logOf([&] { sprites.preLoad({"one.plist", "missing.plist", "", "two.plist"}); });
    EXPECT_EQ(sprites.GetIndexedCount(), 1u);
    EXPECT_NE(sprites.GetSprite("f1"), nullptr);
}

TEST_F(SpriteManagerTest, LoadAnimationMakesCountMinusOneFrames) {
    writeSheet("run", {"run_1.png", "run_2.png", "run_3.png", "run_4.png", "run_5.png"});
    // Frame numbers run from 1 to count - 1. A count of 5 asks for run_1 to run_4; 9 asks for
    // run_1 to run_8, of which the sheet has five. Counts of 1 and 0 ask for nothing, yet still
    // give an animation, not null.
    for (auto [count, frames] : {std::pair{1, 0u}, {5, 4u}, {0, 0u}, {9, 5u}}) {
        SCOPED_TRACE(count);
        eng::Animation* animation =
            CSpriteBaseFun::LoadAnimation("run.plist", "run.png", "run_%d.png", count, 0.1f);
        ASSERT_NE(animation, nullptr);
        ASSERT_EQ(animation->getFrames().size(), frames);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
        EXPECT_EQ(animation->getLoops(), 1u);
        // Index 3 holds run_4.png, which shows that numbering starts at 1 and that frames keep
        // their order.
        if (frames == 4u) {
            EXPECT_EQ(animation->getFrames()[3]->getSpriteFrame(),
                      cache()->getSpriteFrameByName("run_4.png"));
        }
    }
    // "%%" is a literal percent sign and not a conversion, so the pattern is accepted. It yields
    // "%run_1.png" and "%run_2.png", which the sheet lacks, so the animation is empty rather than
    // null. A null texture name is accepted too.
    eng::Animation* padded =
        CSpriteBaseFun::LoadAnimation("run.plist", nullptr, "%%run_%1d.png", 3, 0.1f);
    ASSERT_NE(padded, nullptr);
    EXPECT_TRUE(padded->getFrames().empty()) << "names start with a literal %";
}

// A script's pattern is handed to printf only when it holds exactly one
// integer conversion: anything else would read arguments that are not there.
TEST_F(SpriteManagerTest, LoadAnimationRefusesAPatternThatIsNotOneIntegerConversion) {
    writeSheet("run", {"run_1.png"});
    // Each pattern breaks the rule differently: no conversion, a wrong type, two conversions, a
    // lone "%" at the end, a length modifier, or "*", which would take a second argument.
    for (const char* pattern : {"run.png", "run_%s.png", "run_%d_%d.png", "run_%n", "run_%", "%ld",
                                "%*d", "%x%d", "run_%f"}) {
        std::string log = logOf([&] {
            EXPECT_EQ(CSpriteBaseFun::LoadAnimation("run.plist", "run.png", pattern, 3, 0.1f),
                      nullptr)
                << pattern;
        });
        mobrel_test::expectOneLine(log, "[qvr]LoadAnimation: ", pattern);
    }
    EXPECT_EQ(CSpriteBaseFun::LoadAnimation("run.plist", "run.png", nullptr, 3, 0.1f), nullptr);
    // Flags, width and precision are allowed around a single d or i. Only acceptance is checked:
    // "run_%03d.png" makes run_001.png, which is not in the sheet.
    for (const char* pattern : {"run_%d.png", "run_%03d.png", "run_%-2i", "run_%.2d"})
        EXPECT_NE(CSpriteBaseFun::LoadAnimation("run.plist", "run.png", pattern, 2, 0.1f), nullptr)
            << pattern;
}

TEST_F(SpriteManagerTest, ReleasingFramesOfASheetAndTheUnusedOnes) {
    std::string sheet = writeSheet("ui", {"ui_a", "ui_b"});
    writeSheet("hud", {"hud_a"});
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(sheet));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("hud.plist"));
    // Release goes by sheet, so both ui frames leave the cache while those of the other sheet
    // stay.
    CSpriteBaseFun::ReleaseAniRes("ui.plist");
    EXPECT_EQ(cache()->getSpriteFrameByName("ui_a"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("hud_a"), nullptr);

    mobrel::test::KeptRefs kept;
    kept(cache()->getSpriteFrameByName("hud_a"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile(sheet));
    // References still waiting in the autorelease pool would make frames look used. Once it is
    // cleared, ui_b has no owner but the cache and goes, while hud_a survives through the
    // reference in kept.
    eng::AutoreleasePool::getInstance()->clear();
    CSpriteBaseFun::ReleaseAllUnuseRes();
    EXPECT_EQ(cache()->getSpriteFrameByName("ui_b"), nullptr);
    EXPECT_NE(cache()->getSpriteFrameByName("hud_a"), nullptr);
}

// Captures draw real nodes: a red 30 x 17 layer with a blue 6 x 5 corner at
// its top left.
class CaptureTest : public ::testing::Test {
protected:
    const Color4B kRed{255, 0, 0, 255};
    const Color4B kBlue{0, 0, 255, 255};
    const Color4B kBackground{0, 0, 0, 255};

    void SetUp() override {
        // GTEST_SKIP returns from here and the test body is not run, so scene and node may stay
        // null.
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = kept(eng::Scene::create());
        frame.show(scene);
        // Children of a plain node: a layer's colour would tint its children.
        node = kept(eng::Node::create());
        node->setContentSize({30, 17});
        node->addChild(eng::LayerColor::create(kRed, 30, 17));
        eng::LayerColor* corner = eng::LayerColor::create(kBlue, 6, 5);
        // Positions count upwards from the bottom: 12 + 5 = 17 puts the corner's upper edge level
        // with the top of the red layer.
        corner->setPosition(0, 12);
        node->addChild(corner);
    }
    // Destroying the engine discards the script's globals, so each test starts with its own
    // "cuts".
    void TearDown() override { eng::LuaEngine::destroyInstance(); }

    lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }
    // A script callback that shows each sprite it gets at (x, 0), x = 40 for
    // the first, and counts the calls in "cuts".
    int scriptCallbackIndex() {
        // The script uses eng.Director and sprite methods, so the bindings must be open before its
        // callback runs.
        eng::openEngineScriptLibraries();
        EXPECT_EQ(luaL_dostring(L(), R"(
            cuts = 0
            function onCut(sprite)
                cuts = cuts + 1
                sprite:setAnchorPoint({x = 0, y = 0})
                sprite:setPosition(40 * cuts, 0)
                eng.Director.getRunningScene():addChild(sprite)
                lastSize = sprite:getContentSize()
            end)"),
                  0)
            << lua_tostring(L(), -1);
        lua_getglobal(L(), "onCut");
        // The function on top of the stack is stored first and the stack cleared afterwards.
        // Callers get the index from CallFunManager, not the registry handler, because that is
        // what CutNodeSprite is given.
        int handler = eng::LuaHandlerRegistry::store(L(), -1);
        lua_settop(L(), 0);
        return CallFunManager::setFunction(handler);
    }
    // Lua turns a missing or non-numeric global into 0; the pop leaves the stack as it was.
    int globalNumber(const char* name) {
        lua_getglobal(L(), name);
        int value = static_cast<int>(lua_tointeger(L(), -1));
        lua_pop(L(), 1);
        return value;
    }
    // The node's picture with its bottom-left corner at (x, y): red, blue at
    // the top left, transparent beyond 30 x 17.
    void expectNodeAt(int x, const std::vector<uint8_t>& framePixels, int y = 0) {
        // Rows run from the bottom up with four bytes per pixel. In a 120-pixel-wide frame, (41,
        // 1) starts at byte (1 * 120 + 41) * 4 = 644.
        auto at = [&](int px, int py) {
            const uint8_t* p = &framePixels[(static_cast<size_t>(py) * frame.width() + px) * 4];
            return Color4B{p[0], p[1], p[2], p[3]};
        };
        // (2, 15) lies in the blue corner and (28, 15) beside it, so a flipped picture fails. (31,
        // 3) and (5, 18) lie outside the node but inside a 32 x 20 texture, so they check that its
        // padding is transparent.
        const struct {
            int x, y;
            Color4B color;
        } probes[] = {{1, 1, kRed},  {28, 15, kRed},       {2, 15, kBlue},
                      {29, 3, kRed}, {31, 3, kBackground}, {5, 18, kBackground}};
        for (const auto& probe : probes)
            EXPECT_EQ(describe(at(x + probe.x, y + probe.y)), describe(probe.color))
                << "at " << probe.x << "," << probe.y << " of the picture at " << x << "," << y;
    }

    // Declared before kept, so it is destroyed after it: the kept nodes are released while the
    // frame still exists.
    mobrel::test::GLFrame frame{120, 24};
    mobrel::test::KeptRefs kept;
    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;
};

// 30 x 17 becomes a 32 x 20 texture; the script gets the sprite after the
// frame was drawn, and the sprite shows the node's pixels.
TEST_F(CaptureTest, CutNodeSpriteHandsTheScriptASpriteOfTheNodesPixels) {
    int index = scriptCallbackIndex();
    CSpriteBaseFun::CutNodeSprite(node, index, 30, 17);
    EXPECT_EQ(globalNumber("cuts"), 0) << "not before the frame is drawn";
    frame.step();
    ASSERT_EQ(globalNumber("cuts"), 1);
    // The width is returned first and therefore lies below the height, at -2.
    ASSERT_EQ(luaL_dostring(L(), "return lastSize.width, lastSize.height"), 0);
    EXPECT_EQ(lua_tointeger(L(), -2), 32);
    EXPECT_EQ(lua_tointeger(L(), -1), 20);
    lua_settop(L(), 0);
    // The callback added the sprite after the first frame was drawn, so a second frame is needed
    // to see it.
    frame.step();
    expectNodeAt(40, frame.pixels());
}

// The captured sprite's texture is made again from its pixels after the GL
// context is lost, as the device does in the background.
TEST_F(CaptureTest, CapturedSpriteSurvivesANewContext) {
    CSpriteBaseFun::CutNodeSprite(node, scriptCallbackIndex(), 30, 17);
    frame.step();
    eng::Director* director = eng::Director::getInstance();
    // The sprite is already in the scene here. The view gets its new context first, then the
    // director is told, and only then is a frame drawn.
    ASSERT_TRUE(director->getOpenGLView()->recreateContext());
    director->onContextRecreated();
    frame.step();
    expectNodeAt(40, frame.pixels());
}

// A node reuses its render commands every frame: one that is also on screen
// must be drawn into the texture after the screen has drawn it, or one of
// the two pictures would take the other's place.
TEST_F(CaptureTest, NodeOnScreenIsCapturedAsItselfAndStaysOnScreen) {
    eng::Node* panel = eng::Node::create();
    // The parent's offset moves the node on screen but must not shift the capture, whose picture
    // still begins at the texture's own corner.
    panel->setPosition(80, 2);
    panel->addChild(node);
    scene->addChild(panel);
    CSpriteBaseFun::CutNodeSprite(node, scriptCallbackIndex(), 30, 17);
    frame.step();
    expectNodeAt(80, frame.pixels(), 2);
    frame.step();
    std::vector<uint8_t> pixels = frame.pixels();
    expectNodeAt(80, pixels, 2);
    expectNodeAt(40, pixels);
}

// A shared render command would keep only the last capture of a frame.
TEST_F(CaptureTest, EveryCaptureOfOneFrameGetsItsCall) {
    int index = scriptCallbackIndex();
    CSpriteBaseFun::CutNodeSprite(node, index, 30, 17);
    CSpriteBaseFun::CutNodeSprite(node, index, 30, 17);
    frame.step();
    EXPECT_EQ(globalNumber("cuts"), 2);
    frame.step();
    std::vector<uint8_t> pixels = frame.pixels();
    expectNodeAt(40, pixels);
    expectNodeAt(80, pixels);
    // The third sprite would land at x = 120, just outside the frame, so only the number of calls
    // is checked.
    CSpriteBaseFun::CutNodeSprite(node, index, 30, 17); // finished captures are let go
    frame.step();
    EXPECT_EQ(globalNumber("cuts"), 3);
}

TEST_F(CaptureTest, CaptureWithoutNodeOrSizeOrScriptDoesNothing) {
    int index = scriptCallbackIndex();
    std::string log = logOf([&] { CSpriteBaseFun::CutNodeSprite(nullptr, index, 30, 17); });
    mobrel_test::expectOneLine(log, "[qvr]CutNodeSprite: no node", "null node");
    // A zero width is refused as well; its output is captured only to keep it out of the test log.
    logOf([&] { CSpriteBaseFun::CutNodeSprite(node, index, 0, 17); });
    CSpriteBaseFun::CutNodeSprite(node, 0, 30, 17); // no script function: the texture still goes
    frame.step();
    EXPECT_EQ(globalNumber("cuts"), 0);
}

TEST_F(CaptureTest, NodeToFileIsDrawnOnOpaqueWhite) {
    mobrel_test::TempDir dir;
    // The image is larger than the 30 x 17 node, which leaves six columns on the right and three
    // rows on top to show the white.
    ASSERT_TRUE(CSpriteBaseFun::CutImageToFileByNode(dir.file("node.png").c_str(), node, 36, 20));
    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile(dir.file("node.png")));
    ASSERT_EQ(image.getWidth(), 36);
    ASSERT_EQ(image.getHeight(), 20);
    // Image rows run from the top, unlike the frame's pixels. Row 5 of 20 is height 14 from the
    // bottom, inside the blue corner (12 to 16); row 1 is height 18, above the node.
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p = image.getData() + (static_cast<size_t>(yFromTop) * 36 + x) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(describe(at(1, 19)), describe(kRed));
    EXPECT_EQ(describe(at(2, 5)), describe(kBlue));
    EXPECT_EQ(describe(at(33, 10)), describe(Color4B{255, 255, 255, 255}));
    EXPECT_EQ(describe(at(2, 1)), describe(Color4B{255, 255, 255, 255}));
    // A null path, a null node and a directory that does not exist each report false.
    logOf([&] {
        EXPECT_FALSE(CSpriteBaseFun::CutImageToFileByNode(nullptr, node, 36, 20));
        EXPECT_FALSE(
            CSpriteBaseFun::CutImageToFileByNode(dir.file("x.png").c_str(), nullptr, 4, 4));
        EXPECT_FALSE(CSpriteBaseFun::CutImageToFileByNode("/nonexistent-dir/x.png", node, 4, 4));
    });
}

} // namespace
