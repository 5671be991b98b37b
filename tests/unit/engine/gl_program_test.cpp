#include "engine/render/GLProgram.h"

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/GLFrame.h"

namespace {

using eng::Color4B;
using eng::GLProgram;
using eng::GLProgramCache;
using eng::GLProgramState;
using eng::Mat4;

constexpr int kFrame = 64;

using mobrel::test::describe;
using mobrel::test::near;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// The vertex shader of the test programs: world-space quads, as the renderer
// batches them.
const char* const kWorldVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// A fragment shader writing `expression` from one uniform `declaration`.
std::string fragmentWith(const std::string& declaration, const std::string& expression) {
    return "precision mediump float;\n"
           "uniform sampler2D u_texture;\n"
           "varying vec4 v_color;\n"
           "varying vec2 v_texCoord;\n"
           "uniform " +
           declaration + ";\nvoid main() {\n    gl_FragColor = " + expression + ";\n}\n";
}

// A 64x64 headless frame with a renderer; programs made in a test are
// released with the program cache at the end.
class GLProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view = eng::GLView::create("programs", kFrame, kFrame);
        if (!m_view) GTEST_SKIP() << "no GL context";
        eng::gl::invalidateStateCache();
        glViewport(0, 0, kFrame, kFrame);
        m_renderer = std::make_unique<eng::Renderer>();
        m_renderer->setProjection(projection());
    }

    void TearDown() override {
        if (!m_view) return;
        m_renderer.reset();
        GLProgramCache::destroyInstance();
        for (GLuint texture : m_textures)
            eng::gl::deleteTexture(texture);
        m_view->release();
    }

    static Mat4 projection() { return Mat4::orthographic(0, kFrame, 0, kFrame, -1024, 1024); }

    // A width x 1 texture of premultiplied texels.
    GLuint texture(const std::vector<Color4B>& texels) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        upload(texture, texels);
        m_textures.push_back(texture);
        return texture;
    }

    static void upload(GLuint texture, const std::vector<Color4B>& texels) {
        eng::gl::bindTexture2D(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(texels.size()), 1, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texels.data());
    }

    // A program kept by the cache under its name (released at the end).
    static GLProgram* cached(GLProgram* program) {
        if (program) {
            GLProgramCache::getInstance()->addGLProgram(program, program->getName());
            program->release();
        }
        return program;
    }

    static eng::TexturedQuad frameQuad(Color4B color = Color4B(255, 255, 255, 255)) {
        eng::TexturedQuad quad;
        quad.tl = {0, kFrame, 0, color, 0, 1};
        quad.bl = {0, 0, 0, color, 0, 0};
        quad.tr = {kFrame, kFrame, 0, color, 1, 1};
        quad.br = {kFrame, 0, 0, color, 1, 0};
        return quad;
    }

    // The whole frame drawn through the renderer with `state`, replacing
    // what was there.
    void drawFrame(GLProgramState* state, GLuint textureId) {
        eng::TexturedQuad quad = frameQuad();
        eng::QuadCommand command;
        command.init(0, textureId, state, eng::BlendFunc::DISABLE, &quad, 1, Mat4());
        m_renderer->addCommand(&command);
        m_renderer->render();
    }

    static void clearFrame(float r, float g, float b, float a) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    static Color4B pixel(int x, int y) {
        Color4B rgba;
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
        return rgba;
    }

    eng::GLView* m_view = nullptr;
    std::unique_ptr<eng::Renderer> m_renderer;
    std::vector<GLuint> m_textures;
};

// Every standard program builds, binds the attributes to the fixed
// locations and declares the built-ins its name promises.
TEST_F(GLProgramTest, StandardProgramsBuildWithTheirBuiltins) {
    struct Case {
        const char* name;
        std::vector<const char*> uniforms;
        std::vector<const char*> absent;
        bool textured;
    };
    const Case cases[] = {
        {GLProgram::kPositionTextureColor, {"u_MVPMatrix", "u_texture"}, {"u_PMatrix"}, true},
        {GLProgram::kPositionTextureColorNoMVP, {"u_PMatrix", "u_texture"}, {"u_MVPMatrix"}, true},
        {GLProgram::kPositionTextureColorAlphaTest,
         {"u_PMatrix", "u_texture", "u_alphaValue"},
         {"u_MVPMatrix"},
         true},
        {GLProgram::kPositionColor, {"u_MVPMatrix"}, {"u_texture", "u_PMatrix"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(c.name);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->getName(), c.name);
        for (const char* uniform : c.uniforms)
            EXPECT_GE(program->getUniformLocation(uniform), 0) << uniform;
        for (const char* uniform : c.absent)
            EXPECT_EQ(program->getUniformLocation(uniform), -1) << uniform;
        EXPECT_EQ(program->getAttribLocation("a_position"),
                  static_cast<GLint>(eng::kVertexAttribPosition));
        EXPECT_EQ(program->getAttribLocation("a_color"),
                  static_cast<GLint>(eng::kVertexAttribColor));
        EXPECT_EQ(program->getAttribLocation("a_texCoord"),
                  c.textured ? static_cast<GLint>(eng::kVertexAttribTexCoord) : -1);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A stage that does not compile, or a pair that does not link, gives null
// and one log line per failing stage carrying the driver's own log; nothing
// is left pending in GL.
TEST_F(GLProgramTest, BrokenSourcesGiveNullAndTheDriversLogPerStage) {
    const std::string goodFragment = fragmentWith("float u_unused", "v_color");
    const std::string brokenVertex = "void main() { gl_Position = vec4(1.0) }\n";
    const std::string brokenFragment =
        "precision mediump float;\nvoid main() { gl_FragColor = 1; }\n";
    // Reads a varying the vertex shader never declares: each stage compiles,
    // the link fails.
    const std::string unlinkableFragment =
        "precision mediump float;\nvarying vec4 v_missing;\nvoid main() { gl_FragColor = "
        "v_missing; }\n";
    struct Case {
        const char* name;
        std::string vertex, fragment;
        std::vector<const char*> stages;
    };
    const Case cases[] = {
        {"broken vertex", brokenVertex, goodFragment, {"vertex shader"}},
        {"broken fragment", kWorldVertex, brokenFragment, {"fragment shader"}},
        {"both broken", brokenVertex, brokenFragment, {"vertex shader", "fragment shader"}},
        {"unlinkable", kWorldVertex, unlinkableFragment, {"link"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mobrel_test::CapturedOutput output(1);
        EXPECT_EQ(GLProgram::createWithSources(c.name, c.vertex, c.fragment), nullptr);
        std::vector<std::string> logged = lines(output.text());
        ASSERT_EQ(logged.size(), c.stages.size()) << output.text();
        for (size_t i = 0; i < logged.size(); ++i) {
            std::string prefix = std::string("[GL] ") + c.name + ": " + c.stages[i] + ": ";
            EXPECT_EQ(logged[i].rfind(prefix, 0), 0u) << logged[i];
            // Mesa's logs name the failing place ("0:1(40): error: ...").
            EXPECT_NE(logged[i].find("error"), std::string::npos) << logged[i];
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The cache: standard programs on first use, one shared state per name,
// null for names it does not know; a program added under a name replaces the
// one there and its shared state with it.
TEST_F(GLProgramTest, CacheSharesStatesAndReplacesProgramsByName) {
    GLProgramCache* cache = GLProgramCache::getInstance();
    EXPECT_EQ(cache->getGLProgram("no such program"), nullptr);
    EXPECT_EQ(cache->getSharedState("no such program"), nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName("no such program"), nullptr);

    GLProgramState* shared =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColorNoMVP);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColorNoMVP),
              shared);
    EXPECT_EQ(shared->getGLProgram(), cache->getGLProgram(GLProgram::kPositionTextureColorNoMVP));

    GLProgram* first = cached(GLProgram::createWithSources("tinted", kWorldVertex,
                                                           fragmentWith("vec4 u_tint", "u_tint")));
    ASSERT_NE(first, nullptr);
    GLProgramState* firstShared = cache->getSharedState("tinted");
    ASSERT_NE(firstShared, nullptr);
    EXPECT_EQ(firstShared->getGLProgram(), first);
    GLProgram* second = GLProgram::createWithSources("tinted", kWorldVertex,
                                                     fragmentWith("vec4 u_tint", "u_tint.bgra"));
    ASSERT_NE(second, nullptr);
    cache->addGLProgram(second, "tinted");
    second->release();
    EXPECT_EQ(cache->getGLProgram("tinted"), second);
    EXPECT_EQ(cache->getSharedState("tinted")->getGLProgram(), second);
}

// Each kind of uniform value reaches the shader on apply(): the frame shows
// the colour the fragment shader makes of it. A value for a uniform the
// program lacks is ignored without a GL error.
TEST_F(GLProgramTest, UniformValuesReachTheShader) {
    GLuint red = texture({Color4B(255, 0, 0, 255)});
    GLuint green = texture({Color4B(0, 255, 0, 255)});
    struct Case {
        const char* name;
        std::string declaration, expression;
        std::function<void(GLProgramState*)> set;
        Color4B expected;
    };
    const Case cases[] = {
        {"float", "float u_value", "vec4(u_value, 0.0, 0.0, 1.0)",
         [](GLProgramState* s) { s->setUniformFloat("u_value", 0.5f); }, Color4B(128, 0, 0, 255)},
        {"vec2", "vec2 u_value", "vec4(u_value, 0.0, 1.0)",
         [](GLProgramState* s) {
             s->setUniformVec2("u_value", {0.25f, 0.75f});
         },
         Color4B(64, 191, 0, 255)},
        {"vec3", "vec3 u_value", "vec4(u_value, 1.0)",
         [](GLProgramState* s) {
             s->setUniformVec3("u_value", {0.25f, 0.5f, 1});
         },
         Color4B(64, 128, 255, 255)},
        {"vec4", "vec4 u_value", "u_value",
         [](GLProgramState* s) { s->setUniformVec4("u_value", 1, 0.5f, 0, 0.5f); },
         Color4B(255, 128, 0, 128)},
        {"int", "int u_value", "vec4(float(u_value) / 4.0, 0.0, 0.0, 1.0)",
         [](GLProgramState* s) { s->setUniformInt("u_value", 3); }, Color4B(191, 0, 0, 255)},
        {"mat4", "mat4 u_value", "u_value * vec4(0.0, 0.0, 0.0, 1.0)",
         [](GLProgramState* s) {
             s->setUniformMat4("u_value", Mat4::translation(0.25f, 0.5f, 0.75f));
         },
         Color4B(64, 128, 191, 255)},
        // GL lists an array by its first element; the bare name is that one.
        {"array", "float u_value[2]", "vec4(u_value[0], u_value[1], 0.0, 1.0)",
         [](GLProgramState* s) {
             s->setUniformFloat("u_value", 0.25f);
             s->setUniformFloat("u_value[1]", 0.75f);
         },
         Color4B(64, 191, 0, 255)},
        // Unit 0 holds the quad's red texture; the green one sits on unit 1.
        {"texture", "sampler2D u_value", "texture2D(u_value, v_texCoord)",
         [green](GLProgramState* s) { s->setUniformTexture("u_value", green, 1); },
         Color4B(0, 255, 0, 255)},
        {"callback", "vec4 u_value", "u_value",
         [](GLProgramState* s) {
             s->setUniformCallback("u_value", [](GLProgram* program, GLint location) {
                 program->setUniform(location, 0.0f, 0.0f, 1.0f, 1.0f);
             });
         },
         Color4B(0, 0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GLProgram* program =
            cached(GLProgram::createWithSources(std::string("uniform ") + c.name, kWorldVertex,
                                                fragmentWith(c.declaration, c.expression)));
        ASSERT_NE(program, nullptr);
        GLProgramState* state = GLProgramState::create(program);
        c.set(state);
        state->setUniformFloat("u_absent", 1);
        clearFrame(0, 0, 0, 1);
        mobrel_test::CapturedOutput output(1);
        drawFrame(state, red);
        EXPECT_EQ(output.text(), "");
        EXPECT_TRUE(near(pixel(32, 32), c.expected)) << describe(pixel(32, 32));
        state->release();
    }
}

// The alpha-test program drops every texel whose alpha is at or below the
// state's threshold and draws the others modulated as usual.
TEST_F(GLProgramTest, AlphaTestDropsTexelsAtOrBelowTheThreshold) {
    const Color4B faint(64, 0, 0, 64);
    const Color4B solid(0, 255, 0, 255);
    const Color4B clear(0, 0, 255, 255);
    GLuint halves = texture({faint, solid});
    struct Case {
        float threshold;
        Color4B left, right;
    };
    const Case cases[] = {{0.0f, faint, solid},
                          {64 / 255.0f, clear, solid},
                          {0.5f, clear, solid},
                          {1.0f, clear, clear}};
    GLProgramState* state = GLProgramState::create(
        GLProgramCache::getInstance()->getGLProgram(GLProgram::kPositionTextureColorAlphaTest));
    ASSERT_NE(state, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.threshold);
        state->setUniformFloat("u_alphaValue", c.threshold);
        clearFrame(0, 0, 1, 1);
        drawFrame(state, halves);
        EXPECT_TRUE(near(pixel(16, 32), c.left)) << describe(pixel(16, 32));
        EXPECT_TRUE(near(pixel(48, 32), c.right)) << describe(pixel(48, 32));
    }
    state->release();
}

// The MVP programs apply the model-view given to apply() on the GPU: a quad
// at (0,0)-(16,16) drawn with a translation lands translated, in its vertex
// colour (times the texel for the textured one).
TEST_F(GLProgramTest, MVPProgramsApplyTheModelView) {
    GLuint white = texture({Color4B(255, 255, 255, 255)});
    const Color4B vertexColor(255, 128, 0, 255);
    for (const char* name : {GLProgram::kPositionTextureColor, GLProgram::kPositionColor}) {
        SCOPED_TRACE(name);
        clearFrame(0, 0, 0, 1);
        GLProgramState* state = GLProgramState::getOrCreateWithGLProgramName(name);
        ASSERT_NE(state, nullptr);
        state->apply(projection(), Mat4::translation(32, 16));
        eng::gl::bindTexture2D(white);
        eng::gl::blendFunc(GL_ONE, GL_ZERO);
        eng::TexturedQuad quad;
        quad.tl = {0, 16, 0, vertexColor, 0, 1};
        quad.bl = {0, 0, 0, vertexColor, 0, 0};
        quad.tr = {16, 16, 0, vertexColor, 1, 1};
        quad.br = {16, 0, 0, vertexColor, 1, 0};
        // Client-side arrays: the corner order of a quad is a triangle strip.
        eng::gl::bindArrayBuffer(0);
        eng::gl::enableVertexAttribs(eng::gl::kAttribFlagPosColorTex);
        const GLsizei stride = sizeof(eng::TexturedVertex);
        glVertexAttribPointer(eng::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              &quad.tl.x);
        glVertexAttribPointer(eng::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              &quad.tl.color);
        glVertexAttribPointer(eng::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              &quad.tl.u);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        EXPECT_TRUE(near(pixel(40, 24), vertexColor)) << describe(pixel(40, 24));
        EXPECT_TRUE(near(pixel(8, 8), Color4B(0, 0, 0, 255))) << describe(pixel(8, 8));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// After a new context, reloadAll() builds every cached program again and a
// state made before the loss still applies its values (with its extra
// texture uploaded again by its owner): the same frame comes out.
TEST_F(GLProgramTest, StatesApplyTheirValuesAfterTheContextIsMadeAgain) {
    GLProgram* program = cached(GLProgram::createWithSources(
        "survivor", kWorldVertex,
        fragmentWith(
            "vec4 u_tint; uniform sampler2D u_extra",
            "u_tint * texture2D(u_extra, v_texCoord) + texture2D(u_texture, v_texCoord)")));
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_tint", 1, 0.5f, 0, 1);
    auto frame = [&] {
        GLuint base = texture({Color4B(0, 0, 128, 255)});
        GLuint extra = texture({Color4B(255, 255, 255, 255)});
        state->setUniformTexture("u_extra", extra, 1);
        clearFrame(0, 0, 0, 1);
        drawFrame(state, base);
        return pixel(32, 32);
    };
    Color4B before = frame();
    EXPECT_TRUE(near(before, Color4B(255, 128, 128, 255))) << describe(before);

    mobrel_test::CapturedOutput output(1);
    ASSERT_TRUE(m_view->recreateContext());
    glViewport(0, 0, kFrame, kFrame);
    GLProgramCache::getInstance()->reloadAll();
    eng::gl::invalidateStateCache();
    m_renderer->recreateGLResources();
    m_textures.clear();
    EXPECT_EQ(describe(frame()), describe(before));
    EXPECT_EQ(output.text(), "");
    state->release();
}

} // namespace
