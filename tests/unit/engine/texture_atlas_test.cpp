#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"

namespace {

using eng::Color4B;
using eng::Image;
using eng::LabelTTF;
using eng::Rect;
using eng::Texture2D;
using eng::TextureAtlas;
using Region = TextureAtlas::Region;

constexpr int kWidth = 160;
constexpr int kHeight = 80;
constexpr size_t kPageBytes512 = 512 * 512 * 4;

// A premultiplied image of one colour.
bool fillImage(Image& image, int width, int height, Color4B color) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    return image.initWithRawData(pixels.data(), pixels.size(), width, height, Image::Format::RGBA8,
                                 true);
}

TextureAtlas::Redraw redrawOf(int width, int height, Color4B color) {
    return [=](Image& image) { return fillImage(image, width, height, color); };
}

std::optional<Region> placeSolid(TextureAtlas& atlas, int width, int height,
                                 Color4B color = {255, 255, 255, 255}) {
    Image image;
    fillImage(image, width, height, color);
    return atlas.place(image, redrawOf(width, height, color));
}

// The texels of `rect` of a texture (rows from its top), read through a
// framebuffer the texture is attached to.
std::vector<Color4B> texelsOf(const Texture2D* texture, const Rect& rect) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(),
                           0);
    int width = static_cast<int>(rect.size.width);
    int height = static_cast<int>(rect.size.height);
    std::vector<Color4B> texels(static_cast<size_t>(width) * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y), width, height,
                 GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return texels;
}

// The rectangle with the gutter around it.
Rect withGutter(const Rect& rect) {
    return Rect(rect.origin.x - 1, rect.origin.y - 1, rect.size.width + 2, rect.size.height + 2);
}

// The region's texels are the colour, the gutter's are transparent.
void expectRegionAndClearGutter(const Region& region, Color4B color) {
    Rect outer = withGutter(region.rect);
    std::vector<Color4B> texels = texelsOf(region.page, outer);
    int width = static_cast<int>(outer.size.width);
    int height = static_cast<int>(outer.size.height);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inside = x > 0 && y > 0 && x < width - 1 && y < height - 1;
            Color4B expected = inside ? color : Color4B(0, 0, 0, 0);
            if (!mobrel::test::near(texels[size_t(y) * width + x], expected, 0)) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "texels off in the region at " << region.rect.origin.x << ","
                        << region.rect.origin.y;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

class TextureAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
    }

    // Drops what the last frame let go of (autoreleased labels).
    void drainPool() { eng::AutoreleasePool::getInstance()->clear(); }

    eng::Scene* showScene() {
        eng::Scene* scene = eng::Scene::create();
        m_frame.show(scene);
        return scene;
    }

    mobrel::test::GLFrame m_frame{kWidth, kHeight};
};

// Regions packed into one page never overlap one another's gutters, stay
// inside the page with theirs, and hold exactly their image in a clear
// border.
TEST_F(TextureAtlasTest, PacksRegionsApartOnOnePage) {
    TextureAtlas atlas(64, 32, true);
    const int sizes[][2] = {{10, 6}, {20, 6}, {7, 9}, {30, 14}, {5, 5}, {12, 6}, {32, 3}, {1, 1}};
    std::vector<Region> regions;
    for (const auto& size : sizes) {
        std::optional<Region> region =
            placeSolid(atlas, size[0], size[1], {200, uint8_t(size[0]), 0, 255});
        ASSERT_TRUE(region) << size[0] << "x" << size[1];
        EXPECT_EQ(region->rect.size, (eng::Size{float(size[0]), float(size[1])}));
        regions.push_back(*region);
    }
    EXPECT_EQ(atlas.getPageCount(), 1u);
    Rect page(0, 0, 64, 64);
    for (size_t i = 0; i < regions.size(); ++i) {
        Rect outer = withGutter(regions[i].rect);
        EXPECT_EQ(regions[i].page, regions[0].page);
        EXPECT_TRUE(outer.origin.x >= 0 && outer.origin.y >= 0 &&
                    outer.getMaxX() <= page.getMaxX() && outer.getMaxY() <= page.getMaxY())
            << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlaps(outer, regions[j].rect)) << i << " on " << j;
        expectRegionAndClearGutter(regions[i], {200, uint8_t(sizes[i][0]), 0, 255});
    }
}

// A freed region's space takes the next image of its size: the page does
// not fill up with holes, and a second page opens only when the first is
// really full.
TEST_F(TextureAtlasTest, ReusesFreedSpaceBeforeOpeningAPage) {
    TextureAtlas atlas(64, 32, true);
    std::vector<Region> regions;
    // 14x14 cells with their gutters: four rows of four fill the page.
    for (int i = 0; i < 16; ++i) {
        std::optional<Region> region = placeSolid(atlas, 12, 12);
        ASSERT_TRUE(region);
        regions.push_back(*region);
    }
    ASSERT_EQ(atlas.getPageCount(), 1u);

    for (int round = 0; round < 3; ++round) {
        atlas.release(regions[5]);
        std::optional<Region> again = placeSolid(atlas, 12, 12, {0, 0, 255, 255});
        ASSERT_TRUE(again);
        EXPECT_EQ(again->page, regions[5].page);
        EXPECT_EQ(again->rect, regions[5].rect);
        expectRegionAndClearGutter(*again, {0, 0, 255, 255});
        regions[5] = *again;
    }
    EXPECT_EQ(atlas.getPageCount(), 1u);

    std::optional<Region> next = placeSolid(atlas, 12, 12);
    ASSERT_TRUE(next);
    EXPECT_EQ(atlas.getPageCount(), 2u);
    EXPECT_NE(next->page, regions[0].page);
    expectRegionAndClearGutter(*next, {255, 255, 255, 255});
}

// A page whose last region goes is freed: the atlas holds no texture memory
// for regions no longer there. A region released twice changes nothing.
TEST_F(TextureAtlasTest, FreesAPageWhenItsLastRegionGoes) {
    size_t before = Texture2D::getTotalMemoryBytes();
    TextureAtlas atlas(64, 62, true);
    std::optional<Region> first = placeSolid(atlas, 62, 40);
    std::optional<Region> second = placeSolid(atlas, 62, 40); // no room left on the first page
    std::optional<Region> small = placeSolid(atlas, 10, 10);
    ASSERT_TRUE(first && second && small);
    EXPECT_EQ(atlas.getPageCount(), 2u);
    EXPECT_EQ(small->page, first->page) << "the space under the first region";
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), before + 2 * 64 * 64 * 4);

    atlas.release(*second);
    EXPECT_EQ(atlas.getPageCount(), 1u);
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), before + 64 * 64 * 4);
    atlas.release(*second);
    atlas.release(*first);
    EXPECT_EQ(atlas.getPageCount(), 1u) << "the small region is still there";
    atlas.release(*small);
    EXPECT_EQ(atlas.getPageCount(), 0u);
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), before);

    // Emptied, it works as new.
    std::optional<Region> again = placeSolid(atlas, 62, 62);
    ASSERT_TRUE(again);
    expectRegionAndClearGutter(*again, {255, 255, 255, 255});
}

// What the atlas does not take leaves no page behind.
TEST_F(TextureAtlasTest, RefusesImagesItCannotTake) {
    TextureAtlas atlas(64, 32, true);
    Image empty;
    Image wide;
    fillImage(wide, 33, 4, {255, 255, 255, 255});
    Image high;
    fillImage(high, 4, 33, {255, 255, 255, 255});
    Image straight;
    std::vector<uint8_t> four(4 * 4 * 4, 255);
    straight.initWithRawData(four.data(), four.size(), 4, 4, Image::Format::RGBA8, false);
    Image opaque;
    std::vector<uint8_t> three(4 * 4 * 3, 255);
    opaque.initWithRawData(three.data(), three.size(), 4, 4, Image::Format::RGB8, false);
    const struct {
        const char* what;
        const Image* image;
    } cases[] = {
        {"empty", &empty},
        {"wider than the largest side", &wide},
        {"higher than the largest side", &high},
        {"straight alpha", &straight},
        {"no alpha", &opaque},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(atlas.place(*c.image, nullptr)) << c.what;
        EXPECT_EQ(atlas.getPageCount(), 0u) << c.what;
    }
    EXPECT_EQ(TextureAtlas(64, 100, true).getMaxSide(), 62) << "the gutter's share of a page";
}

// Two regions side by side on a page, each drawn magnified and moved by
// half pixels, never show the other's colour: linear filtering at an edge
// reaches the transparent gutter, not the neighbour.
TEST_F(TextureAtlasTest, NeighboursDoNotBleedIntoEachOther) {
    TextureAtlas atlas(64, 32, true);
    const Color4B red{255, 0, 0, 255};
    const Color4B green{0, 255, 0, 255};
    std::optional<Region> left = placeSolid(atlas, 8, 8, red);
    std::optional<Region> right = placeSolid(atlas, 8, 8, green);
    ASSERT_TRUE(left && right);
    ASSERT_EQ(left->page, right->page);
    ASSERT_EQ(left->rect.origin.y, right->rect.origin.y) << "side by side";

    const float scales[] = {1.0f, 2.5f, 4.0f};
    const float offsets[] = {0.0f, 0.5f};
    for (const Region& shown : {*left, *right}) {
        bool showsRed = shown.id == left->id;
        for (float scale : scales)
            for (float offset : offsets) {
                eng::Scene* scene = showScene();
                eng::Sprite* sprite = eng::Sprite::createWithTexture(shown.page, shown.rect);
                sprite->setScale(scale);
                sprite->setPosition(kWidth / 2.0f + offset, kHeight / 2.0f + offset);
                scene->addChild(sprite);
                m_frame.step();
                int own = 0;
                int foreign = 0;
                std::vector<uint8_t> pixels = m_frame.pixels();
                for (size_t i = 0; i < pixels.size(); i += 4) {
                    uint8_t mine = showsRed ? pixels[i] : pixels[i + 1];
                    uint8_t theirs = showsRed ? pixels[i + 1] : pixels[i];
                    if (mine > 0) ++own;
                    if (theirs > 0) ++foreign;
                }
                EXPECT_GE(own, int(64 * scale * scale * 0.9f)) << scale << " +" << offset;
                EXPECT_EQ(foreign, 0)
                    << (showsRed ? "red" : "green") << " at " << scale << " +" << offset;
            }
    }
}

// After a new GL context every live region is drawn again from its redraw
// function; the holes of released regions stay unused, and a region that
// cannot be drawn again comes back transparent, said in the log.
TEST_F(TextureAtlasTest, RedrawsLiveRegionsOnANewContext) {
    TextureAtlas atlas(64, 32, true);
    std::optional<Region> kept = placeSolid(atlas, 10, 10, {0, 0, 255, 255});
    std::optional<Region> dropped = placeSolid(atlas, 10, 10, {255, 0, 0, 255});
    Image image;
    fillImage(image, 6, 6, {0, 255, 0, 255});
    std::optional<Region> failing =
        atlas.place(image, [](Image&) { return false; }); // the source is gone
    std::optional<Region> misfit = atlas.place(image, redrawOf(7, 6, {0, 255, 0, 255}));
    ASSERT_TRUE(kept && dropped && failing && misfit);
    atlas.release(*dropped);

    std::string logged;
    {
        mobrel_test::CapturedOutput output(1);
        ASSERT_TRUE(eng::Director::getInstance()->getOpenGLView()->recreateContext());
        eng::Director::getInstance()->onContextRecreated();
        logged = output.text();
    }
    // Each of the two regions says so (once per reload of the textures).
    const std::string line =
        "[atlas] a 6x6 region could not be drawn again after the GL context was lost";
    std::istringstream lines(logged);
    int said = 0;
    for (std::string logLine; std::getline(lines, logLine);) {
        if (logLine.rfind("[atlas]", 0) != 0) continue;
        EXPECT_EQ(logLine, line);
        ++said;
    }
    EXPECT_GE(said, 2) << logged;
    EXPECT_EQ(said % 2, 0) << logged;
    expectRegionAndClearGutter(*kept, {0, 0, 255, 255});
    expectRegionAndClearGutter(*failing, {0, 0, 0, 0});
    expectRegionAndClearGutter(*misfit, {0, 0, 0, 0});

    std::optional<Region> next = placeSolid(atlas, 10, 10, {255, 255, 0, 255});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->rect, dropped->rect);
    expectRegionAndClearGutter(*next, {255, 255, 0, 255});
}

// Labels of small texts share one page; a text larger than the atlas takes
// gets a texture of its own, of its size.
TEST_F(TextureAtlasTest, SmallLabelsShareAPageLargeOnesDoNot) {
    mobrel::test::KeptRefs kept;
    LabelTTF* one = kept(LabelTTF::create("One", "Arial", 20));
    LabelTTF* two = kept(LabelTTF::create("Two 中文", "Arial", 14));
    LabelTTF* large =
        kept(LabelTTF::create("Large", "Arial", 20, {600, 40}, eng::TextHAlignment::LEFT));
    ASSERT_TRUE(one->getTexture() && two->getTexture() && large->getTexture());
    EXPECT_EQ(one->getTexture(), two->getTexture());
    EXPECT_EQ(one->getTexture()->getPixelsWide(), 512);
    EXPECT_FALSE(overlaps(one->getTextureRect(), two->getTextureRect()));
    EXPECT_EQ(one->getTextureRect().size, one->getContentSize());
    EXPECT_NE(large->getTexture(), one->getTexture());
    EXPECT_EQ(large->getTexture()->getContentSize(), (eng::Size{600, 40}));
    EXPECT_EQ(large->getTextureRect(), Rect(0, 0, 600, 40));
    EXPECT_EQ(one->getTexture()->hasPremultipliedAlpha(),
              large->getTexture()->hasPremultipliedAlpha())
        << "both blend alike";

    // Grown past the atlas's largest side it moves to a texture of its own,
    // shrunk again back into the page.
    two->setDimensions({600, 20});
    EXPECT_NE(two->getTexture(), one->getTexture());
    two->setDimensions({100, 20});
    EXPECT_EQ(two->getTexture(), one->getTexture());
}

// Twenty labels in a row on one node draw in one draw call.
TEST_F(TextureAtlasTest, LabelsInARowDrawInOneCall) {
    eng::Scene* scene = showScene();
    eng::Node* row = eng::Node::create();
    scene->addChild(row);
    for (int i = 0; i < 20; ++i) {
        LabelTTF* label = LabelTTF::create("L" + std::to_string(i), "Arial", 10);
        label->setPosition(8.0f + 7.5f * i, 40.0f);
        row->addChild(label);
    }
    m_frame.step();
    EXPECT_EQ(eng::Director::getInstance()->getRenderer()->getDrawCalls(), 1u);
    EXPECT_EQ(eng::Director::getInstance()->getRenderer()->getDrawnQuads(), 20u);
}

// Texture memory follows the labels alive, not the ones ever made: 500
// labels made and dropped a few at a time, and one label's text changed
// as often, never hold more than one page, and none once they are gone.
TEST_F(TextureAtlasTest, TextureMemoryStaysBoundedAsLabelsComeAndGo) {
    eng::Scene* scene = showScene();
    m_frame.step();
    drainPool();
    size_t before = Texture2D::getTotalMemoryBytes();
    LabelTTF* changing = LabelTTF::create("0", "Arial", 16);
    scene->addChild(changing);
    size_t most = 0;
    for (int batch = 0; batch < 50; ++batch) {
        std::vector<LabelTTF*> labels;
        for (int i = 0; i < 10; ++i) {
            labels.push_back(
                LabelTTF::create("Label " + std::to_string(batch * 10 + i), "Arial", 12 + i));
            scene->addChild(labels.back());
            changing->setString(std::to_string(batch * 10 + i));
        }
        m_frame.step();
        most = std::max(most, Texture2D::getTotalMemoryBytes() - before);
        for (LabelTTF* label : labels)
            label->removeFromParent();
        drainPool();
    }
    EXPECT_LE(most, kPageBytes512);
    changing->removeFromParent();
    drainPool();
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), before);
    EXPECT_EQ(eng::TextureAtlas::forLabels()->getPageCount(), 0u);
}

// Labels on a page with holes, one with a texture of its own, one whose
// text changed, all come back the same after a new GL context.
TEST_F(TextureAtlasTest, LabelsDrawTheSameAfterContextLoss) {
    eng::Scene* scene = showScene();
    const char* texts[] = {"Atlas", "中文", "x", "Two\nlines", "gone"};
    std::vector<LabelTTF*> labels;
    for (int i = 0; i < 5; ++i) {
        labels.push_back(LabelTTF::create(texts[i], "Arial", 14));
        labels.back()->setPosition(20.0f + 30 * i, 20.0f + 10 * (i % 3));
        scene->addChild(labels.back());
    }
    labels[4]->removeFromParent();
    labels[1]->setString("新的");
    labels[2]->setColor({255, 128, 0});
    LabelTTF* own =
        LabelTTF::create("own texture", "Arial", 12, {600, 16}, eng::TextHAlignment::LEFT);
    own->setPosition(150, 70);
    scene->addChild(own);
    m_frame.step();
    std::vector<uint8_t> before = m_frame.pixels();

    ASSERT_TRUE(eng::Director::getInstance()->getOpenGLView()->recreateContext());
    eng::Director::getInstance()->onContextRecreated();
    m_frame.step();
    EXPECT_TRUE(m_frame.pixels() == before);
}

} // namespace
