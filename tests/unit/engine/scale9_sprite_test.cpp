#include "engine/ui/Scale9Sprite.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "tests/support/EngineLogLines.h"
#include "tests/support/GLFrame.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Rect;
using eng::Scale9Sprite;
using eng::Size;
using eng::Vec2;
using mobrel::test::describe;
using mobrel::test::near;

const Color4B kBlack{0, 0, 0, 255};
const Color4B kMagentaSheet{255, 0, 255, 255};

// The nine parts of the test picture, by image row (0 the top) and column:
// every part its own colour, so a part drawn in the wrong place shows.
const Color4B kNine[3][3] = {
    {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}},
    {{255, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}},
    {{160, 0, 255, 255}, {255, 128, 0, 255}, {128, 128, 128, 255}},
};
const Color4B& kTopLeft = kNine[0][0];
const Color4B& kTop = kNine[0][1];
const Color4B& kTopRight = kNine[0][2];
const Color4B& kLeft = kNine[1][0];
const Color4B& kCentre = kNine[1][1];
const Color4B& kBottomLeft = kNine[2][0];
const Color4B& kBottomRight = kNine[2][2];

// The picture `columns` x `rows` texels per part (y down from the top row).
Color4B NineAt(int x, int y, const std::array<int, 3>& columns, const std::array<int, 3>& rows) {
    int column = x < columns[0] ? 0 : x < columns[0] + columns[1] ? 1 : 2;
    int row = y < rows[0] ? 0 : y < rows[0] + rows[1] ? 1 : 2;
    return kNine[row][column];
}

// Where the nine parts were drawn, in frame pixels: column edges left to
// right, row edges bottom to top.
struct Grid {
    std::array<int, 4> xs;
    std::array<int, 4> ys;
};

Grid Shifted(Grid grid, int dx, int dy) {
    for (int& x : grid.xs)
        x += dx;
    for (int& y : grid.ys)
        y += dy;
    return grid;
}

// A 64x64 frame with a scene, over a temporary directory holding nine.png:
// the nine parts of 4x4 texels each, so cap insets (4, 4, 4, 4) are the
// middle third.
class Scale9SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        eng::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        ASSERT_TRUE(mobrel::test::writePng(m_dir.file("nine.png"), 12, 12, [](int x, int y) {
            return NineAt(x, y, {4, 4, 4}, {4, 4, 4});
        }));
        aliased("nine.png");
        m_scene = eng::Scene::create();
        m_frame.show(m_scene);
    }
    void TearDown() override {
        eng::LuaEngine::destroyInstance(); // the script test's state, if it opened one
        eng::SpriteFrameCache::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    // With its bottom-left corner at (8, 8) of the frame.
    Scale9Sprite* add(Scale9Sprite* sprite, eng::Node* parent = nullptr) {
        EXPECT_NE(sprite, nullptr);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(Vec2{8, 8});
        (parent ? parent : m_scene)->addChild(sprite);
        return sprite;
    }
    // Nearest texels, so that a part's first and last pixel show its own
    // colour rather than a blend with the next part.
    static void aliased(const std::string& file) {
        eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
        ASSERT_NE(texture, nullptr) << file;
        texture->setAliasTexParameters();
    }
    void render() { m_frame.step(); }
    eng::Renderer* renderer() { return eng::Director::getInstance()->getRenderer(); }

    void expectPixel(int x, int y, Color4B expected) {
        Color4B actual = m_frame.pixel(x, y);
        EXPECT_TRUE(near(actual, expected)) << "at " << x << "," << y << ": " << describe(actual)
                                            << ", expected " << describe(expected);
    }
    // Each part of the grid that has pixels shows its colour from its first
    // to its last pixel: a corner drawn scaled moves its edge.
    void expectNine(
        const Grid& grid,
        const std::function<Color4B(Color4B)>& drawn = [](Color4B c) { return c; }) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                int x0 = grid.xs[column], x1 = grid.xs[column + 1];
                int y0 = grid.ys[row], y1 = grid.ys[row + 1];
                if (x1 <= x0 || y1 <= y0) continue;
                SCOPED_TRACE("image row " + std::to_string(2 - row) + ", column " +
                             std::to_string(column));
                Color4B expected = drawn(kNine[2 - row][column]);
                expectPixel(x0, y0, expected);
                expectPixel(x1 - 1, y1 - 1, expected);
            }
        }
    }

    mobrel::test::GLFrame m_frame{64, 64};
    mobrel_test::TempDir m_dir;
    eng::Scene* m_scene = nullptr;
};

// Corners keep their 4x4 texels, edges stretch along one axis, the centre
// along both; below the corners' size the corners shrink in proportion and
// the middle goes. Everything is one command: one draw call.
TEST_F(Scale9SpriteTest, StretchesEdgesAndCentreAndKeepsCorners) {
    struct Case {
        const char* name;
        Rect insets;
        Size preferred;
        Grid grid; // from the sprite's corner
        size_t quads;
    };
    const Case cases[] = {
        {"the original size", Rect(4, 4, 4, 4), {12, 12}, {{0, 4, 8, 12}, {0, 4, 8, 12}}, 9},
        {"wide and tall", Rect(4, 4, 4, 4), {40, 20}, {{0, 4, 36, 40}, {0, 4, 16, 20}}, 9},
        {"zero insets are the middle third", Rect(), {40, 20}, {{0, 4, 36, 40}, {0, 4, 16, 20}}, 9},
        {"smaller than the corners", Rect(4, 4, 4, 4), {6, 6}, {{0, 3, 3, 6}, {0, 3, 3, 6}}, 4},
        {"too low for the corners only",
         Rect(4, 4, 4, 4),
         {40, 6},
         {{0, 4, 36, 40}, {0, 3, 3, 6}},
         6},
        {"no size", Rect(4, 4, 4, 4), {0, 0}, {{0, 0, 0, 0}, {0, 0, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scale9Sprite* sprite = add(Scale9Sprite::create("nine.png", c.insets));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getOriginalSize(), (Size{12, 12}));
        sprite->setPreferredSize(c.preferred);
        EXPECT_EQ(sprite->getPreferredSize(), c.preferred);
        EXPECT_EQ(sprite->getContentSize(), c.preferred);
        EXPECT_EQ(sprite->getQuadCount(), c.quads);
        render();
        EXPECT_EQ(renderer()->getDrawCalls(), c.quads ? 1u : 0u);
        EXPECT_EQ(renderer()->getDrawnQuads(), c.quads);
        expectNine(Shifted(c.grid, 8, 8));
        int w = static_cast<int>(c.preferred.width), h = static_cast<int>(c.preferred.height);
        expectPixel(8 + w, 8 + h / 2, kBlack);
        expectPixel(8 + w / 2, 8 + h, kBlack);
        expectPixel(7, 8, kBlack);
        sprite->removeFromParent();
    }
}

// New insets lay the parts out again: with no left and top cap the top-left
// part (red, 4x4) is the stretched middle and the other three parts of the
// picture's bottom right form the unscaled corner.
TEST_F(Scale9SpriteTest, NewCapInsetsLayTheSpriteOutAgain) {
    Scale9Sprite* sprite = add(Scale9Sprite::create("nine.png", Rect(4, 4, 4, 4)));
    ASSERT_NE(sprite, nullptr);
    sprite->setPreferredSize({28, 28});
    sprite->setCapInsets(Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->getCapInsets(), Rect(0, 0, 4, 4));
    EXPECT_EQ(sprite->getQuadCount(), 4u);
    render();
    // Middle x [8, 28), corner [28, 36); middle y [16, 36), corner [8, 16).
    expectPixel(8, 35, kTopLeft);
    expectPixel(27, 16, kTopLeft);
    expectPixel(28, 35, kTop);
    expectPixel(35, 20, kTopRight);
    expectPixel(8, 15, kLeft);
    expectPixel(27, 8, kBottomLeft);
    expectPixel(29, 13, kCentre);
    expectPixel(35, 8, kBottomRight);
    expectPixel(36, 20, kBlack);
}

TEST_F(Scale9SpriteTest, ShowsARectangleOfTheFile) {
    // The picture's top-right 8x8: top and top-right over centre and right.
    Scale9Sprite* sprite =
        add(Scale9Sprite::create("nine.png", Rect(4, 0, 8, 8), Rect(2, 2, 4, 4)));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOriginalSize(), (Size{8, 8}));
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 8}));
    render();
    expectPixel(8, 15, kTop);
    expectPixel(15, 15, kTopRight);
    expectPixel(8, 8, kCentre);
    expectPixel(16, 12, kBlack);
}

// The colour tints every part and opacity fades it over the black
// background, set on the sprite or cascaded from its parent.
TEST_F(Scale9SpriteTest, IsTintedAndFadedOwnOrCascaded) {
    struct Case {
        const char* name;
        Color3B own;
        uint8_t ownOpacity;
        Color3B parent;
        uint8_t parentOpacity;
        Color3B tint;
        uint8_t opacity;
    };
    const Case cases[] = {
        {"own colour", {128, 255, 0}, 255, {255, 255, 255}, 255, {128, 255, 0}, 255},
        {"own opacity", {255, 255, 255}, 128, {255, 255, 255}, 255, {255, 255, 255}, 128},
        {"from the parent", {255, 255, 255}, 255, {0, 255, 255}, 128, {0, 255, 255}, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::ColorNode* parent = eng::ColorNode::create();
        parent->setCascadeColorEnabled(true);
        parent->setCascadeOpacityEnabled(true);
        m_scene->addChild(parent);
        Scale9Sprite* sprite = add(Scale9Sprite::create("nine.png", Rect(4, 4, 4, 4)), parent);
        ASSERT_NE(sprite, nullptr);
        sprite->setPreferredSize({20, 20});
        sprite->setColor(c.own);
        sprite->setOpacity(c.ownOpacity);
        parent->setColor(c.parent);
        parent->setOpacity(c.parentOpacity);
        render();
        expectNine(Shifted({{0, 4, 16, 20}, {0, 4, 16, 20}}, 8, 8), [&c](Color4B texel) {
            auto scaled = [&c](uint8_t channel, uint8_t tint) {
                return static_cast<uint8_t>(channel * tint / 255 * c.opacity / 255);
            };
            return Color4B{scaled(texel.r, c.tint.r), scaled(texel.g, c.tint.g),
                           scaled(texel.b, c.tint.b), 255};
        });
        parent->removeFromParent();
    }
}

// A frame of a sheet, trimmed from 16x13 to the 12x9 picture (parts 4x3
// texels) with offset (1, -1), so a transparent border of 3 columns left, 1
// right, 3 rows top and 1 bottom; stored upright or turned at (20, 2) of a
// magenta sheet. The insets are the middle part in the untrimmed frame; at
// 40x30 the corners keep 4x3 texels and the border stays empty.
TEST_F(Scale9SpriteTest, ShowsATrimmedFrameOfASheetUprightOrRotated) {
    struct Case {
        const char* texture;
        bool rotated;
    };
    for (const Case& c : {Case{"upright.png", false}, Case{"turned.png", true}}) {
        SCOPED_TRACE(c.texture);
        ASSERT_TRUE(mobrel::test::writePng(m_dir.file(c.texture), 40, 24, [&c](int x, int y) {
            int sx = x - 20, sy = y - 2;
            int across = c.rotated ? 9 : 12, down = c.rotated ? 12 : 9;
            if (sx < 0 || sx >= across || sy < 0 || sy >= down) return kMagentaSheet;
            // Turned back, a stored column is a picture row from the bottom.
            return c.rotated ? NineAt(sy, 8 - sx, {4, 4, 4}, {3, 3, 3})
                             : NineAt(sx, sy, {4, 4, 4}, {3, 3, 3});
        }));
        aliased(c.texture);
        const mobrel::test::SheetFrame frame{"panel.png", Rect(20, 2, 12, 9), c.rotated,
                                             {1, -1},     {16, 13},           {}};
        mobrel_test::writeFile(m_dir.file("sheet.plist"),
                               mobrel::test::sheetPlist(2, {frame}, c.texture));
        ASSERT_TRUE(eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));

        Scale9Sprite* sprite =
            add(Scale9Sprite::createWithSpriteFrameName("panel.png", Rect(7, 6, 4, 3)));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getOriginalSize(), (Size{16, 13}));
        sprite->setPreferredSize({40, 30});
        render();
        expectNine(Shifted({{3, 7, 35, 39}, {1, 4, 24, 27}}, 8, 8));
        for (Vec2 border : {Vec2{1, 15}, Vec2{39, 15}, Vec2{20, 0}, Vec2{20, 28}})
            expectPixel(8 + static_cast<int>(border.x), 8 + static_cast<int>(border.y), kBlack);
        sprite->removeFromParent();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
}

// Each way of failing says so in one line and gives no sprite.
TEST_F(Scale9SpriteTest, MissingFileOrFrameGivesOneLineAndNoSprite) {
    struct Case {
        const char* name;
        std::function<Scale9Sprite*()> create;
        const char* mentions;
    };
    const Case cases[] = {
        {"a missing file", [] { return Scale9Sprite::create("absent.png"); }, "absent.png"},
        {"a missing file with a rect",
         [] { return Scale9Sprite::create("absent.png", Rect(0, 0, 4, 4), Rect()); }, "absent.png"},
        {"an unknown frame name",
         [] { return Scale9Sprite::createWithSpriteFrameName("nowhere.png"); }, "nowhere.png"},
        {"no frame", [] { return Scale9Sprite::createWithSpriteFrame(nullptr); }, "[scale9]"},
    };
    for (const Case& c : cases) {
        Scale9Sprite* sprite = nullptr;
        std::string log = mobrel_test::logOf([&] { sprite = c.create(); });
        EXPECT_EQ(sprite, nullptr) << c.name;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.name << ": " << log;
        EXPECT_NE(log.find(c.mentions), std::string::npos) << c.name << ": " << log;
    }
}

// eng.Scale9Sprite as a script uses it: the creation forms, the preferred
// size and insets read back, nil for what does not exist, and the pixels.
TEST_F(Scale9SpriteTest, ScriptsCreateAndSizeIt) {
    render(); // the scene runs from the first frame
    eng::openEngineScriptLibraries();
    lua_State* L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(
        eng::SpriteFrame::create("nine.png", Rect(0, 0, 12, 12)), "nine-frame");
    const char* script = R"(
        local s = eng.Scale9Sprite:create("nine.png", {x = 4, y = 4, width = 4, height = 4})
        s:setAnchorPoint({x = 0, y = 0})
        s:setPosition(8, 8)
        s:setPreferredSize({width = 40, height = 20})
        eng.Director.getRunningScene():addChild(s)
        local size, insets = s:getPreferredSize(), s:getCapInsets()
        local named = eng.Scale9Sprite:createWithSpriteFrameName("nine-frame")
        named:setCapInsets({x = 1, y = 2, width = 3, height = 4})
        local framed = eng.Scale9Sprite:createWithSpriteFrame(
            eng.SpriteFrameCache.getSpriteFrame("nine-frame"), {x = 4, y = 4, width = 4, height = 4})
        return size.width == 40 and size.height == 20 and insets.x == 4 and insets.width == 4
            and eng.Scale9Sprite:create("nine.png") ~= nil
            and eng.Scale9Sprite:create("nine.png", {x = 0, y = 0, width = 8, height = 8},
                                        {x = 0, y = 0, width = 0, height = 0}) ~= nil
            and named:getCapInsets().height == 4 and framed:getOriginalSize().width == 12
            and eng.Scale9Sprite:create("absent.png") == nil
            and eng.Scale9Sprite:createWithSpriteFrameName("absent") == nil
    )";
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_settop(L, 0);
    render();
    expectNine(Shifted({{0, 4, 36, 40}, {0, 4, 16, 20}}, 8, 8));
}

} // namespace
