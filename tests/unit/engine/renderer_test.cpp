#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderCommand.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"

namespace {

using eng::BlendFunc;
using eng::Color4B;
using eng::Mat4;
using eng::Rect;

constexpr int kFrame = 64;

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);
const Color4B kWhite(255, 255, 255, 255);
const Color4B kBlack(0, 0, 0, 255);

using mobrel::test::describe;
using mobrel::test::near;

// A quad covering `rect`, the whole texture mapped onto it.
eng::TexturedQuad quadOver(const Rect& rect, Color4B color) {
    eng::TexturedQuad quad;
    quad.tl = {rect.getMinX(), rect.getMaxY(), 0, color, 0, 1};
    quad.bl = {rect.getMinX(), rect.getMinY(), 0, color, 0, 0};
    quad.tr = {rect.getMaxX(), rect.getMaxY(), 0, color, 1, 1};
    quad.br = {rect.getMaxX(), rect.getMinY(), 0, color, 1, 0};
    return quad;
}

// A renderer drawing into a 64x64 headless frame, one unit one pixel, with
// raw GL textures (the renderer sees nothing but texture ids).
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view = eng::GLView::create("renderer", kFrame, kFrame);
        if (!m_view) GTEST_SKIP() << "no GL context";
        eng::gl::invalidateStateCache();
        glViewport(0, 0, kFrame, kFrame);
        m_renderer = std::make_unique<eng::Renderer>();
        m_renderer->setProjection(Mat4::orthographic(0, kFrame, 0, kFrame, -1024, 1024));
        m_state = eng::GLProgramState::getOrCreateWithGLProgramName(
            eng::GLProgram::kPositionTextureColorNoMVP);
        ASSERT_NE(m_state, nullptr);
    }

    void TearDown() override {
        if (!m_view) return;
        m_renderer.reset();
        eng::GLProgramCache::destroyInstance();
        for (GLuint texture : m_textures)
            eng::gl::deleteTexture(texture);
        m_view->release();
    }

    // A 1x1 texture of one premultiplied colour.
    GLuint solidTexture(Color4B texel) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        upload(texture, texel);
        m_textures.push_back(texture);
        return texture;
    }

    static void upload(GLuint texture, Color4B texel) {
        eng::gl::bindTexture2D(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
    }

    struct Quad {
        Rect rect;
        Color4B color = kWhite;
        GLuint texture = 0;
        float z = 0;
        BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
        Mat4 modelView;
    };

    // Queues one quad; the command and its quad live until the fixture ends.
    void add(const Quad& quad, eng::GLProgramState* state = nullptr) {
        m_quads.push_back(quadOver(quad.rect, quad.color));
        m_commands.emplace_back();
        m_commands.back().init(quad.z, quad.texture, state ? state : m_state, quad.blend,
                               &m_quads.back(), 1, quad.modelView);
        m_renderer->addCommand(&m_commands.back());
    }

    void addCustom(float z, std::function<void()> function) {
        m_customs.emplace_back();
        m_customs.back().init(z, std::move(function));
        m_renderer->addCommand(&m_customs.back());
    }

    static void clearFrame(Color4B color) {
        eng::Color4F c(color);
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static Color4B pixel(int x, int y) { return mobrel::test::readPixel(x, y); }

    eng::GLView* m_view = nullptr;
    std::unique_ptr<eng::Renderer> m_renderer;
    eng::GLProgramState* m_state = nullptr;
    std::vector<GLuint> m_textures;
    std::deque<eng::TexturedQuad> m_quads;
    std::deque<eng::QuadCommand> m_commands;
    std::deque<eng::CustomCommand> m_customs;
};

// Checks the pixel at (x, y) against the expected colour, within rounding.
#define EXPECT_PIXEL(x, y, expected)                                                               \
    do {                                                                                           \
        Color4B actual = pixel(x, y);                                                              \
        EXPECT_TRUE(near(actual, expected))                                                        \
            << "at (" << (x) << "," << (y) << "): " << describe(actual) << " instead of "          \
            << describe(expected);                                                                 \
    } while (0)

Mat4 scaled(float sx, float sy) {
    Mat4 m;
    m.m[0] = sx;
    m.m[5] = sy;
    return m;
}

// A quarter turn counter-clockwise: (x, y) -> (-y, x).
Mat4 quarterTurn() {
    Mat4 m;
    m.m[0] = 0;
    m.m[1] = 1;
    m.m[4] = -1;
    m.m[5] = 0;
    return m;
}

// The model-view moves the node-space quad (0,0)-(8,8) on the CPU: a pixel
// inside the transformed quad is drawn, one just beside it stays clear.
TEST_F(RendererTest, QuadsLandWhereTheirModelViewPutsThem) {
    struct Case {
        const char* name;
        Mat4 modelView;
        int insideX, insideY;
        int outsideX, outsideY;
    };
    const Case cases[] = {
        {"identity", Mat4(), 4, 4, 12, 4},
        {"translation", Mat4::translation(30, 20), 34, 24, 4, 4},
        {"scale", scaled(4, 2), 28, 12, 28, 20},
        {"rotation about a translated origin", Mat4::translation(40, 40) * quarterTurn(), 36, 44,
         44, 44},
    };
    GLuint white = solidTexture(kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFrame(kBlack);
        Quad quad;
        quad.rect = Rect(0, 0, 8, 8);
        quad.texture = white;
        quad.modelView = c.modelView;
        add(quad);
        m_renderer->render();
        EXPECT_PIXEL(c.insideX, c.insideY, kWhite);
        EXPECT_PIXEL(c.outsideX, c.outsideY, kBlack);
    }
}

// Texels are scaled by the vertex colour and blended with the command's
// blend function; DISABLE writes the fragment as it is, alpha included.
TEST_F(RendererTest, TexelsAreModulatedByTheVertexColourAndBlended) {
    struct Case {
        const char* name;
        Color4B texel, vertex;
        BlendFunc blend;
        Color4B clear, expected;
    };
    const Case cases[] = {
        {"white texel, red vertex", kWhite, kRed, BlendFunc::ALPHA_PREMULTIPLIED, kBlack, kRed},
        {"blue texel, white vertex", kBlue, kWhite, BlendFunc::ALPHA_PREMULTIPLIED, kBlack, kBlue},
        {"half opacity, premultiplied", kWhite, Color4B(128, 128, 128, 128),
         BlendFunc::ALPHA_PREMULTIPLIED, kBlack, Color4B(128, 128, 128, 255)},
        {"half opacity, not premultiplied", kWhite, Color4B(255, 0, 0, 128),
         BlendFunc::ALPHA_NON_PREMULTIPLIED, kBlack, Color4B(128, 0, 0, 191)},
        {"additive", kWhite, kGreen, BlendFunc::ADDITIVE, Color4B(0, 0, 100, 255),
         Color4B(0, 255, 100, 255)},
        {"disabled blending", kWhite, Color4B(255, 0, 0, 0), BlendFunc::DISABLE, kBlue,
         Color4B(255, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFrame(c.clear);
        Quad quad;
        quad.rect = Rect(0, 0, 32, 32);
        quad.color = c.vertex;
        quad.texture = solidTexture(c.texel);
        quad.blend = c.blend;
        add(quad);
        m_renderer->render();
        EXPECT_PIXEL(16, 16, c.expected);
        EXPECT_PIXEL(48, 48, c.clear);
    }
}

// Quads of one texture, program state and blend are drawn together, also
// across quads of another key in between as long as those do not overlap
// them; the pixels are those of drawing every quad in turn (the last quad
// over a probe point shows there).
TEST_F(RendererTest, BatchesQuadsOfOneKeyThatNothingInBetweenCovers) {
    eng::GLProgramState* otherState =
        eng::GLProgramState::create(eng::GLProgramCache::getInstance()->getGLProgram(
            eng::GLProgram::kPositionTextureColorNoMVP));
    GLuint red = solidTexture(kRed);
    GLuint green = solidTexture(kGreen);
    const BlendFunc premultiplied = BlendFunc::ALPHA_PREMULTIPLIED;
    struct Entry {
        GLuint texture;
        BlendFunc blend;
        eng::GLProgramState* state;
        float x; // the quad is (x, 0)-(x + 8, 8)
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        size_t drawCalls;
    };
    const Case cases[] = {
        {"one texture",
         {{red, premultiplied, m_state, 0},
          {red, premultiplied, m_state, 8},
          {red, premultiplied, m_state, 16}},
         1},
        {"two runs",
         {{red, premultiplied, m_state, 0},
          {red, premultiplied, m_state, 8},
          {green, premultiplied, m_state, 16},
          {green, premultiplied, m_state, 24}},
         2},
        {"alternating side by side",
         {{red, premultiplied, m_state, 0},
          {green, premultiplied, m_state, 8},
          {red, premultiplied, m_state, 16},
          {green, premultiplied, m_state, 24}},
         2},
        {"alternating, each over the one before",
         {{red, premultiplied, m_state, 0},
          {green, premultiplied, m_state, 4},
          {red, premultiplied, m_state, 8},
          {green, premultiplied, m_state, 12}},
         4},
        {"over the quad in between only",
         {{red, premultiplied, m_state, 0},
          {green, premultiplied, m_state, 8},
          {red, premultiplied, m_state, 12}},
         3},
        {"past a quad it does not touch, then over the one before",
         {{red, premultiplied, m_state, 0},
          {green, premultiplied, m_state, 8},
          {red, premultiplied, m_state, 24},
          {green, premultiplied, m_state, 28}},
         2},
        {"blend change",
         {{red, premultiplied, m_state, 0},
          {red, BlendFunc::ADDITIVE, m_state, 8},
          {red, premultiplied, m_state, 16}},
         2},
        {"state change",
         {{red, premultiplied, m_state, 0},
          {red, premultiplied, otherState, 8},
          {red, premultiplied, m_state, 16}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearFrame(kBlack);
        for (const Entry& entry : c.entries) {
            Quad quad;
            quad.rect = Rect(entry.x, 0, 8, 8);
            quad.texture = entry.texture;
            quad.blend = entry.blend;
            add(quad, entry.state);
        }
        m_renderer->render();
        EXPECT_EQ(m_renderer->getDrawCalls(), c.drawCalls);
        EXPECT_EQ(m_renderer->getDrawnQuads(), c.entries.size());
        for (int x = 1; x < 40; x += 2) {
            Color4B expected = kBlack;
            for (const Entry& entry : c.entries)
                if (x > entry.x && x < entry.x + 8) expected = entry.texture == red ? kRed : kGreen;
            EXPECT_PIXEL(x, 4, expected);
        }
    }
    otherState->release();
}

// GLushort indices reach 16384 quads per draw: a larger batch is split, and
// the draws after the first read their own vertices (the last quad of the
// second command is the only green one). A first command of another blend
// shifts the second across the 16384-quad boundary, which splits it there.
TEST_F(RendererTest, SplitsBatchesPastTheLastIndex) {
    struct Case {
        size_t leading, quads;
        size_t drawCalls;
    };
    const Case cases[] = {
        {0, 16384, 1}, {0, 16385, 2}, {0, 2 * 16384 + 3, 3}, {100, 16384, 3}, {100, 16284, 2}};
    GLuint white = solidTexture(kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.leading) + " + " + std::to_string(c.quads));
        clearFrame(kBlack);
        std::vector<eng::TexturedQuad> leading(c.leading, quadOver(Rect(0, 0, 8, 8), kRed));
        std::vector<eng::TexturedQuad> quads(c.quads, quadOver(Rect(0, 0, 8, 8), kRed));
        quads.back() = quadOver(Rect(40, 40, 8, 8), kGreen);
        eng::QuadCommand first;
        first.init(0, white, m_state, BlendFunc::ALPHA_PREMULTIPLIED, leading.data(),
                   leading.size(), Mat4());
        m_renderer->addCommand(&first);
        eng::QuadCommand second;
        second.init(0, white, m_state, BlendFunc::DISABLE, quads.data(), quads.size(), Mat4());
        m_renderer->addCommand(&second);
        m_renderer->render();
        EXPECT_EQ(m_renderer->getDrawCalls(), c.drawCalls);
        EXPECT_EQ(m_renderer->getDrawnQuads(), c.leading + c.quads);
        EXPECT_PIXEL(4, 4, kRed);
        EXPECT_PIXEL(44, 44, kGreen);
    }
}

// A custom command runs after the quads queued before it are drawn and
// before the ones after it: it clears a corner between a red quad over the
// whole frame and a green one over the top half.
TEST_F(RendererTest, CustomCommandRunsBetweenTheQuadsAroundIt) {
    GLuint white = solidTexture(kWhite);
    clearFrame(kBlack);
    Quad under;
    under.rect = Rect(0, 0, 64, 64);
    under.color = kRed;
    under.texture = white;
    add(under);
    addCustom(0, [] {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 16, 64);
        clearFrame(kBlue);
        glDisable(GL_SCISSOR_TEST);
    });
    Quad over = under;
    over.rect = Rect(0, 32, 64, 32);
    over.color = kGreen;
    add(over);
    m_renderer->render();
    EXPECT_EQ(m_renderer->getDrawCalls(), 2u);
    EXPECT_EQ(m_renderer->getCustomCommands(), 1u) << "counted apart from the batches";
    EXPECT_PIXEL(8, 8, kBlue);   // cleared after the red quad
    EXPECT_PIXEL(8, 48, kGreen); // drawn after the clear
    EXPECT_PIXEL(40, 8, kRed);
}

// A custom command may draw geometry of its own, pointing the vertex
// attributes at it: the quads after it are still drawn from the renderer's
// buffer.
TEST_F(RendererTest, QuadsAfterACustomCommandWithItsOwnGeometryDraw) {
    GLuint white = solidTexture(kWhite);
    clearFrame(kBlack);
    Quad quad;
    quad.rect = Rect(0, 0, 16, 16);
    quad.color = kRed;
    quad.texture = white;
    add(quad);
    eng::TexturedQuad own = quadOver(Rect(16, 0, 16, 16), kBlue);
    addCustom(0, [this, &own] {
        eng::GLProgramCache::getInstance()
            ->getSharedState(eng::GLProgram::kPositionColor)
            ->apply(m_renderer->getProjection(), Mat4());
        eng::gl::bindArrayBuffer(0);
        eng::gl::enableVertexAttribs(eng::gl::kAttribFlagPosition | eng::gl::kAttribFlagColor);
        const GLsizei stride = sizeof(eng::TexturedVertex);
        glVertexAttribPointer(eng::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, &own.tl.x);
        glVertexAttribPointer(eng::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              &own.tl.color);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    });
    quad.rect = Rect(32, 0, 16, 16);
    quad.color = kGreen;
    add(quad);
    m_renderer->render();
    EXPECT_PIXEL(8, 8, kRed);
    EXPECT_PIXEL(24, 8, kBlue);
    EXPECT_PIXEL(40, 8, kGreen);
}

// Commands run by ascending global z; equal z keeps the order of arrival.
// Three quads over the same pixels, queued red, green, blue: the last to run
// shows.
TEST_F(RendererTest, GlobalZOrdersCommandsAndEqualZKeepsArrival) {
    struct Case {
        float red, green, blue;
        Color4B top;
    };
    const Case cases[] = {
        {0, 0, 0, kBlue}, {0, 0, -1, kGreen},  {2, 1, 0, kRed},
        {1, 0, 1, kBlue}, {-1, 5, -1, kGreen}, {-3, -2, -2.5f, kGreen},
    };
    GLuint white = solidTexture(kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.top));
        clearFrame(kBlack);
        const std::pair<Color4B, float> quads[] = {
            {kRed, c.red}, {kGreen, c.green}, {kBlue, c.blue}};
        for (const auto& [color, z] : quads) {
            Quad quad;
            quad.rect = Rect(0, 0, 16, 16);
            quad.color = color;
            quad.texture = white;
            quad.z = z;
            add(quad);
        }
        m_renderer->render();
        EXPECT_PIXEL(8, 8, c.top);
    }
}

// The commands of a group run where the group sits in its queue, sorted only
// among themselves: a blue quad at z -100 inside a group queued after a red
// quad still covers it, and a green quad queued after the group covers both.
// The group's own z places it: at z -1 it runs before the red quad.
TEST_F(RendererTest, GroupRunsWhereItWasQueued) {
    struct Case {
        float groupZ;
        Color4B left;
    };
    const Case cases[] = {{0, kBlue}, {-1, kRed}};
    GLuint white = solidTexture(kWhite);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groupZ);
        clearFrame(kBlack);
        Quad red;
        red.rect = Rect(0, 0, 64, 16);
        red.color = kRed;
        red.texture = white;
        add(red);
        eng::GroupCommand group;
        m_renderer->pushGroup(&group, c.groupZ);
        Quad blue = red;
        blue.rect = Rect(0, 0, 32, 16);
        blue.color = kBlue;
        blue.z = -100;
        add(blue);
        m_renderer->popGroup();
        Quad green = red;
        green.rect = Rect(16, 0, 32, 16);
        green.color = kGreen;
        add(green);
        m_renderer->render();
        EXPECT_PIXEL(8, 8, c.left);
        EXPECT_PIXEL(24, 8, kGreen);
        EXPECT_PIXEL(56, 8, kRed);
    }
}

// A group inside a group: the inner one's commands run inside the outer one,
// at the inner group's place there.
TEST_F(RendererTest, NestedGroupsRunInsideTheirOuterGroup) {
    GLuint white = solidTexture(kWhite);
    clearFrame(kBlack);
    Quad quad;
    quad.rect = Rect(0, 0, 16, 16);
    quad.texture = white;
    eng::GroupCommand outer;
    eng::GroupCommand inner;
    m_renderer->pushGroup(&outer, 0);
    quad.color = kRed;
    add(quad);
    m_renderer->pushGroup(&inner, 1);
    quad.color = kGreen;
    add(quad);
    m_renderer->popGroup();
    quad.color = kBlue; // before the inner group by z
    add(quad);
    m_renderer->popGroup();
    quad.color = kRed;
    quad.rect = Rect(8, 0, 8, 16); // after the outer group
    add(quad);
    m_renderer->render();
    EXPECT_PIXEL(4, 8, kGreen);
    EXPECT_PIXEL(12, 8, kRed);
}

// render() empties the queues (a second render draws nothing), clear() drops
// what was queued, and a GL error left by a custom command is read and
// logged instead of being left pending.
TEST_F(RendererTest, RenderEmptiesTheQueuesAndLeavesNoGLError) {
    GLuint white = solidTexture(kWhite);
    Quad quad;
    quad.rect = Rect(0, 0, 16, 16);
    quad.texture = white;
    add(quad);
    addCustom(0, [] {});
    m_renderer->render();
    EXPECT_EQ(m_renderer->getDrawCalls(), 1u);
    EXPECT_EQ(m_renderer->getCustomCommands(), 1u);
    clearFrame(kBlack);
    m_renderer->render();
    EXPECT_EQ(m_renderer->getDrawCalls(), 0u);
    EXPECT_EQ(m_renderer->getCustomCommands(), 0u) << "each render counts its own";
    EXPECT_PIXEL(8, 8, kBlack);

    add(quad);
    m_renderer->clear();
    m_renderer->render();
    EXPECT_EQ(m_renderer->getDrawnQuads(), 0u);
    EXPECT_PIXEL(8, 8, kBlack);

    mobrel_test::CapturedOutput output(1);
    addCustom(0, [] { glEnable(GL_TEXTURE_2D); }); // not an ES 2 capability
    m_renderer->render();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_NE(output.text().find("[GL] error 0x0500"), std::string::npos) << output.text();
}

// A texture deleted through the state cache and made again under the same
// id (a driver may hand it out again; ES 2 also makes a texture for any name
// that is bound) is really bound for its upload and its draw: the cache
// forgot the old binding.
TEST_F(RendererTest, TextureMadeAgainUnderADeletedIdDraws) {
    GLuint reused = solidTexture(kRed);
    eng::gl::deleteTexture(reused);
    upload(reused, kGreen);
    GLuint other = solidTexture(kBlue);
    clearFrame(kBlack);
    Quad quad;
    quad.rect = Rect(0, 0, 16, 16);
    quad.texture = reused;
    add(quad);
    quad.rect = Rect(16, 0, 16, 16);
    quad.texture = other;
    add(quad);
    m_renderer->render();
    EXPECT_PIXEL(8, 8, kGreen);
    EXPECT_PIXEL(24, 8, kBlue);
}

// After a new context every GL object is gone: with the programs rebuilt,
// the state cache forgotten, the renderer's buffers dropped and the texture
// uploaded again, the same frame comes out.
TEST_F(RendererTest, SameFrameAfterTheContextIsMadeAgain) {
    GLuint texture = solidTexture(Color4B(0, 128, 255, 255));
    auto drawFrame = [&] {
        clearFrame(kBlack);
        for (int i = 0; i < 3; ++i) {
            Quad quad;
            quad.rect = Rect(static_cast<float>(i) * 20, 0, 16, 16);
            quad.color = Color4B(255, 255, 255, 255);
            quad.texture = texture;
            add(quad);
        }
        m_renderer->render();
        return std::vector<Color4B>{pixel(8, 8), pixel(28, 8), pixel(48, 8), pixel(8, 40)};
    };
    std::vector<Color4B> before = drawFrame();
    EXPECT_TRUE(near(before[0], Color4B(0, 128, 255, 255))) << describe(before[0]);

    mobrel_test::CapturedOutput output(1);
    ASSERT_TRUE(m_view->recreateContext());
    glViewport(0, 0, kFrame, kFrame);
    eng::GLProgramCache::getInstance()->reloadAll();
    eng::gl::invalidateStateCache();
    m_renderer->recreateGLResources();
    m_textures.clear();
    texture = solidTexture(Color4B(0, 128, 255, 255));

    std::vector<Color4B> after = drawFrame();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(describe(after[i]), describe(before[i])) << "probe " << i;
    EXPECT_EQ(output.text(), "");
}

} // namespace
