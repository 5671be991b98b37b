#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/EngineLogLines.h"
#include "tests/support/TempDir.h"

namespace {

using eng::Color4B;
using eng::Image;
using eng::Texture2D;
using eng::TextureCache;
using PixelFormat = Texture2D::PixelFormat;
using mobrel_test::CapturedOutput;
using mobrel_test::TempDir;

using mobrel_test::expectOneLine;
using mobrel_test::logOf;

std::string describe(Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// Draws a texture over a viewport of its own size with nearest sampling and
// no blending, so each framebuffer pixel is one texel as the sampler sees
// it: what a sprite would draw. Works for every format, the ones a
// framebuffer cannot hold (alpha, luminance) included.
class TexelReader {
public:
    TexelReader() {
        GLuint vertex = compile(GL_VERTEX_SHADER, "attribute vec2 a_position;\n"
                                                  "varying vec2 v_texCoord;\n"
                                                  "void main() {\n"
                                                  "    v_texCoord = a_position * 0.5 + 0.5;\n"
                                                  "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
                                                  "}\n");
        GLuint fragment =
            compile(GL_FRAGMENT_SHADER,
                    "precision mediump float;\n"
                    "uniform sampler2D u_texture;\n"
                    "varying vec2 v_texCoord;\n"
                    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n");
        m_program = glCreateProgram();
        glAttachShader(m_program, vertex);
        glAttachShader(m_program, fragment);
        glBindAttribLocation(m_program, 0, "a_position");
        glLinkProgram(m_program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
    }
    ~TexelReader() { glDeleteProgram(m_program); }

    // Texels row by row, row 0 the texture's first row (the image's top).
    std::vector<Color4B> read(Texture2D* texture) {
        int width = texture->getPixelsWide();
        int height = texture->getPixelsHigh();
        texture->setAliasTexParameters();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glClearColor(0.2f, 0.4f, 0.6f, 0.8f);
        glClear(GL_COLOR_BUFFER_BIT);
        eng::gl::invalidateStateCache();
        glUseProgram(m_program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glUniform1i(glGetUniformLocation(m_program, "u_texture"), 0);
        const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<Color4B> texels;
        for (size_t i = 0; i < rgba.size(); i += 4)
            texels.emplace_back(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
        return texels;
    }

private:
    static GLuint compile(GLenum kind, const char* source) {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    GLuint m_program = 0;
};

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view = eng::GLView::create("t", 32, 32);
        if (!m_view) GTEST_SKIP() << "no GL context on this machine";
        eng::gl::invalidateStateCache();
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        eng::FileUtils::destroyInstance();
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
        Texture2D::setDefaultOpaquePixelFormat(PixelFormat::RGB565);
        if (m_view) {
            m_view->end();
            m_view->release();
        }
    }

    eng::GLView* m_view = nullptr;
};

constexpr int kWidth = 5; // odd: rows of 1, 2 and 3 bytes a pixel do not fall on 4
constexpr int kHeight = 3;

// Channels that tell every channel and every pixel apart; alpha avoids the
// middle so that a 1-bit alpha has a clear answer.
Color4B sourceColour(int x, int y) {
    return {static_cast<uint8_t>(20 + 45 * x), static_cast<uint8_t>(250 - 60 * y - 10 * x),
            static_cast<uint8_t>(17 * x * y + 5), static_cast<uint8_t>(255 - 50 * x)};
}

Image* makeImage(bool withAlpha) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            Color4B c = sourceColour(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b});
            if (withAlpha) pixels.push_back(c.a);
        }
    }
    auto* image = new Image();
    image->initWithRawData(pixels.data(), pixels.size(), kWidth, kHeight,
                           withAlpha ? Image::Format::RGBA8 : Image::Format::RGB8, false);
    return image;
}

// What the sampler returns for a source colour in a format: bits per
// channel (0: the channel is fixed) and how the colour maps to the texel.
struct FormatCase {
    PixelFormat format;
    int bits[4]; // r, g, b, a; 0 means "not stored"
    bool hasAlpha;
    bool luminance; // r, g and b read back as the colour's luma
    bool alphaOnly; // r, g and b read back as 0
};

const FormatCase kFormats[] = {
    {PixelFormat::RGBA8888, {8, 8, 8, 8}, true, false, false},
    {PixelFormat::BGRA8888, {8, 8, 8, 8}, true, false, false},
    {PixelFormat::RGB888, {8, 8, 8, 0}, false, false, false},
    {PixelFormat::RGB565, {5, 6, 5, 0}, false, false, false},
    {PixelFormat::RGBA4444, {4, 4, 4, 4}, true, false, false},
    {PixelFormat::RGB5A1, {5, 5, 5, 1}, true, false, false},
    {PixelFormat::A8, {0, 0, 0, 8}, true, false, true},
    {PixelFormat::I8, {8, 8, 8, 0}, false, true, false},
    {PixelFormat::AI88, {8, 8, 8, 8}, true, true, false},
};

// Within half a step of the channel's levels (plus one for the GPU's own
// rounding): the conversion picks the nearest level, and a channel in the
// wrong place is far off.
bool channelNear(int actual, int expected, int bits) {
    if (bits == 1) return actual == (expected >= 128 ? 255 : 0);
    double halfStep = 255.0 / ((1 << bits) - 1) / 2;
    return std::abs(actual - expected) <= static_cast<int>(halfStep) + 1;
}

Color4B expectedTexel(const FormatCase& test, Color4B source, bool sourceAlpha) {
    uint8_t alpha = sourceAlpha ? source.a : 255;
    if (!test.hasAlpha) alpha = 255;
    if (test.alphaOnly) return {0, 0, 0, alpha};
    if (test.luminance) {
        auto luma = static_cast<uint8_t>(
            std::lround(0.299 * source.r + 0.587 * source.g + 0.114 * source.b));
        return {luma, luma, luma, alpha};
    }
    return {source.r, source.g, source.b, alpha};
}

// The precision to expect of a channel: a channel the format does not store
// is exact, and luma weights differ by a level between implementations.
int precisionBits(const FormatCase& test, int channel) {
    if (channel < 3 && test.luminance) return 7;
    return test.bits[channel] ? test.bits[channel] : 8;
}

bool texelNear(const FormatCase& test, Color4B actual, Color4B expected) {
    const uint8_t got[] = {actual.r, actual.g, actual.b, actual.a};
    const uint8_t want[] = {expected.r, expected.g, expected.b, expected.a};
    for (int channel = 0; channel < 4; ++channel)
        if (!channelNear(got[channel], want[channel], precisionBits(test, channel))) return false;
    return true;
}

// Each format, from images with and without alpha: what the sampler reads
// is the image's colour within the format's precision, rows in image order.
TEST_F(TextureTest, UploadsEveryFormatSoTheSamplerReadsTheImage) {
    TexelReader reader;
    for (bool sourceAlpha : {true, false}) {
        Image* image = makeImage(sourceAlpha);
        for (const FormatCase& test : kFormats) {
            std::string context = std::string(sourceAlpha ? "RGBA" : "RGB") + " image to format " +
                                  std::to_string(static_cast<int>(test.format));
            auto* texture = new Texture2D();
            ASSERT_TRUE(texture->initWithImage(image, test.format)) << context;
            EXPECT_EQ(texture->getPixelFormat(), test.format) << context;
            EXPECT_EQ(texture->hasAlpha(), test.hasAlpha) << context;
            EXPECT_EQ(
                texture->getMemoryBytes(),
                static_cast<size_t>(kWidth * kHeight * Texture2D::bitsPerPixel(test.format) / 8))
                << context;
            std::vector<Color4B> texels = reader.read(texture);
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    Color4B expected = expectedTexel(test, sourceColour(x, y), sourceAlpha);
                    Color4B actual = texels[y * kWidth + x];
                    EXPECT_TRUE(texelNear(test, actual, expected))
                        << context << " at " << x << "," << y << ": " << describe(actual) << " for "
                        << describe(expected);
                }
            }
            texture->release();
        }
        image->release();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Without a format asked for, images with alpha get the alpha default and
// opaque ones the opaque default; both can be changed.
TEST_F(TextureTest, DefaultFormatsFollowTheImagesKind) {
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(Texture2D::getDefaultOpaquePixelFormat(), PixelFormat::RGB565);
    struct DefaultCase {
        PixelFormat alphaDefault;
        PixelFormat opaqueDefault;
    };
    for (DefaultCase defaults : {DefaultCase{PixelFormat::RGBA8888, PixelFormat::RGB565},
                                 DefaultCase{PixelFormat::RGBA4444, PixelFormat::RGB888}}) {
        Texture2D::setDefaultAlphaPixelFormat(defaults.alphaDefault);
        Texture2D::setDefaultOpaquePixelFormat(defaults.opaqueDefault);
        for (bool withAlpha : {true, false}) {
            Image* image = makeImage(withAlpha);
            Texture2D texture;
            ASSERT_TRUE(texture.initWithImage(image));
            EXPECT_EQ(texture.getPixelFormat(),
                      withAlpha ? defaults.alphaDefault : defaults.opaqueDefault);
            image->release();
        }
    }
}

TEST_F(TextureTest, CarriesThePremultipliedFlagAndTheContentSize) {
    Image* image = makeImage(true);
    Texture2D straight;
    ASSERT_TRUE(straight.initWithImage(image));
    EXPECT_FALSE(straight.hasPremultipliedAlpha());
    image->premultiplyAlpha();
    Texture2D premultiplied;
    ASSERT_TRUE(premultiplied.initWithImage(image));
    EXPECT_TRUE(premultiplied.hasPremultipliedAlpha());
    EXPECT_EQ(premultiplied.getContentSize(), (eng::Size{kWidth, kHeight}));
    EXPECT_EQ(premultiplied.getPixelsWide(), kWidth);
    EXPECT_EQ(premultiplied.getPixelsHigh(), kHeight);
    image->release();
}

GLint texParameter(Texture2D& texture, GLenum name) {
    eng::gl::bindTexture2D(texture.getName());
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

// Linear by default, nearest on request, always clamped; the choice holds
// when the texture is filled again.
TEST_F(TextureTest, FilteringAndWrapParameters) {
    Image* image = makeImage(false);
    Texture2D texture;
    ASSERT_TRUE(texture.initWithImage(image));
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    texture.setAliasTexParameters();
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    ASSERT_TRUE(texture.initWithImage(image, PixelFormat::RGBA8888));
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    texture.setAntiAliasTexParameters();
    EXPECT_EQ(texParameter(texture, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    image->release();
}

// Bad requests are one log line and false, and leave no GL error behind for
// the next caller to trip over.
TEST_F(TextureTest, RefusesWhatTheDriverCannotTake) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    Image empty;
    Image* image = makeImage(true);
    const uint8_t bytes[8] = {};
    struct RefusedCase {
        const char* name;
        std::function<bool(Texture2D&)> init;
    };
    const RefusedCase cases[] = {
        {"wider than the maximum", [&](Texture2D& t) { return t.initEmpty(maxSize + 1, 1); }},
        {"higher than the maximum", [&](Texture2D& t) { return t.initEmpty(1, maxSize + 1); }},
        {"0x0", [&](Texture2D& t) { return t.initEmpty(0, 0); }},
        {"an empty image", [&](Texture2D& t) { return t.initWithImage(&empty); }},
        {"no image", [&](Texture2D& t) { return t.initWithImage(nullptr); }},
        {"too few bytes",
         [&](Texture2D& t) {
             return t.initWithData(bytes, sizeof bytes, PixelFormat::RGBA8888, 2, 2, {2, 2});
         }},
        {"raw data in AUTO",
         [&](Texture2D& t) {
             return t.initWithData(bytes, sizeof bytes, PixelFormat::AUTO, 1, 1, {1, 1});
         }},
        {"a format code out of range",
         [&](Texture2D& t) { return t.initWithImage(image, static_cast<PixelFormat>(42)); }},
    };
    for (const RefusedCase& test : cases) {
        Texture2D texture;
        bool made = true;
        std::string log = logOf([&] { made = test.init(texture); });
        EXPECT_FALSE(made) << test.name;
        expectOneLine(log, "[texture] ", test.name);
        EXPECT_EQ(texture.getName(), 0u) << test.name;
        EXPECT_EQ(texture.getMemoryBytes(), 0u) << test.name;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << test.name;
    }
    image->release();
}

// initWithData takes bytes already in the format: a 3x1 A8 row is 3 bytes,
// which GL would misread with its default row alignment of 4.
TEST_F(TextureTest, RawDataInTheTexturesOwnFormat) {
    const uint8_t alpha[] = {10, 128, 250, 0, 0, 0, 60, 70, 80};
    Texture2D texture;
    ASSERT_TRUE(texture.initWithData(alpha, sizeof alpha, PixelFormat::A8, 3, 3, {1.5f, 1.5f}));
    EXPECT_EQ(texture.getContentSize(), (eng::Size{1.5f, 1.5f}));
    TexelReader reader;
    std::vector<Color4B> texels = reader.read(&texture);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(describe(texels[i]), describe(Color4B(0, 0, 0, alpha[i]))) << i;
}

// Render targets: an empty texture of the size and format, counted in
// memory, attachable to a framebuffer.
TEST_F(TextureTest, EmptyTexturesForRenderTargets) {
    size_t before = Texture2D::getTotalMemoryBytes();
    auto* target = new Texture2D();
    ASSERT_TRUE(target->initEmpty(16, 8));
    auto* small = new Texture2D();
    ASSERT_TRUE(small->initEmpty(4, 4, PixelFormat::RGB565));
    EXPECT_EQ(target->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(target->getMemoryBytes(), 16u * 8 * 4);
    EXPECT_EQ(small->getMemoryBytes(), 4u * 4 * 2);
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), before + 16 * 8 * 4 + 4 * 4 * 2);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->getName(),
                           0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);

    small->release();
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), before + 16 * 8 * 4);
    target->release();
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), before);
}

// Without the BGRA extension the format is refused, not uploaded wrong.
// Mesa reads its extension override once per process, so the check runs in
// a fresh one.
TEST(TextureBgraTest, RefusedWithoutTheExtension) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("MESA_EXTENSION_OVERRIDE", "-GL_EXT_texture_format_BGRA8888", 1);
            eng::GLView* view = eng::GLView::create("t", 8, 8);
            if (!view) std::exit(0); // no GL here: nothing to check
            Image* image = makeImage(true);
            bool refusedCleanly;
            {
                Texture2D texture;
                bool made = true;
                std::string log =
                    logOf([&] { made = texture.initWithImage(image, PixelFormat::BGRA8888); });
                refusedCleanly = !made && glGetError() == GL_NO_ERROR &&
                                 log.rfind("[texture] BGRA8888 needs", 0) == 0;
            }
            image->release();
            view->end();
            view->release();
            std::exit(refusedCleanly ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// An image file saved in dir (alpha with a ramp, so premultiplying shows).
std::string saveImageFile(const TempDir& dir, const std::string& name, bool withAlpha) {
    Image* image = makeImage(withAlpha);
    std::string path = dir.file(name);
    EXPECT_TRUE(image->saveToFile(path, withAlpha));
    image->release();
    return path;
}

class TextureCacheTest : public TextureTest {
protected:
    void SetUp() override {
        TextureTest::SetUp();
        if (!m_view) return;
        m_alphaPath = saveImageFile(m_dir, "alpha.png", true);
        m_opaquePath = saveImageFile(m_dir, "opaque.png", false);
        eng::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
    }

    TempDir m_dir;
    std::string m_alphaPath;
    std::string m_opaquePath;
};

// Keys are full paths: a relative name and its full path find one texture.
TEST_F(TextureCacheTest, KeysAreFullPaths) {
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->keyForPath("alpha.png"), m_alphaPath);
    EXPECT_EQ(cache->keyForPath("missing.png"), "missing.png");
    Texture2D* texture = cache->addImage("alpha.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->addImage(m_alphaPath), texture);
    EXPECT_EQ(cache->getTextureForKey("alpha.png"), texture);
    EXPECT_EQ(cache->getTextureForKey(m_alphaPath), texture);
    EXPECT_EQ(cache->getTextureForKey("opaque.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(texture->getReferenceCount(), 1u); // the cache's own reference
}

// Files load in the default formats, premultiplied when they have alpha.
TEST_F(TextureCacheTest, LoadsInTheDefaultFormatsPremultiplied) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* alpha = cache->addImage("alpha.png");
    Texture2D* opaque = cache->addImage("opaque.png");
    ASSERT_TRUE(alpha && opaque);
    EXPECT_EQ(alpha->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(alpha->hasPremultipliedAlpha());
    EXPECT_EQ(opaque->getPixelFormat(), PixelFormat::RGB565);
    TexelReader reader;
    std::vector<Color4B> texels = reader.read(alpha);
    Color4B source = sourceColour(3, 2);
    auto times = [&](uint8_t c) { return static_cast<uint8_t>((c * source.a + 127) / 255); };
    EXPECT_TRUE(eng::Color4B(times(source.r), times(source.g), times(source.b), source.a) ==
                texels[2 * kWidth + 3])
        << describe(texels[2 * kWidth + 3]);
    EXPECT_EQ(cache->getCachedTextureMemory(),
              static_cast<size_t>(kWidth * kHeight * 4 + kWidth * kHeight * 2));
}

TEST_F(TextureCacheTest, MissingOrBadFilesGiveNullAndTheImageLine) {
    mobrel_test::writeFile(m_dir.file("bad.png"), "not an image at all");
    TextureCache* cache = TextureCache::getInstance();
    struct MissingCase {
        const char* name;
        std::string logPrefix;
    };
    const MissingCase cases[] = {{"missing.png", "[image] missing.png: file not found"},
                                 {"bad.png", "[image] " + m_dir.file("bad.png") + ": not a PNG"}};
    for (const MissingCase& test : cases) {
        Texture2D* texture = reinterpret_cast<Texture2D*>(1);
        std::string log = logOf([&] { texture = cache->addImage(test.name); });
        EXPECT_EQ(texture, nullptr) << test.name;
        expectOneLine(log, test.logPrefix, test.name);
    }
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

// A texture held elsewhere (reference count above 1) survives
// removeUnusedTextures; one only the cache holds does not.
TEST_F(TextureCacheTest, RemovesOnlyUnusedTextures) {
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* held = cache->addImage("alpha.png");
    Texture2D* unused = cache->addImage("opaque.png");
    ASSERT_TRUE(held && unused);
    held->retain();
    size_t heldBytes = held->getMemoryBytes();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("alpha.png"), held);
    EXPECT_EQ(cache->getTextureForKey("opaque.png"), nullptr);
    EXPECT_EQ(cache->getCachedTextureMemory(), heldBytes);

    // Gone from the cache, alive for its holder.
    cache->removeTexture(held);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getCachedTextureMemory(), 0u);
    held->release();
}

TEST_F(TextureCacheTest, RemoveByKeyRemoveAllAndDestroy) {
    TextureCache* cache = TextureCache::getInstance();
    ASSERT_NE(cache->addImage("alpha.png"), nullptr);
    Texture2D* opaque = cache->addImage("opaque.png");
    ASSERT_NE(opaque, nullptr);
    cache->removeTextureForKey("alpha.png");
    EXPECT_EQ(cache->getTextureForKey(m_alphaPath), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    cache->removeTextureForKey("never-added.png"); // nothing to do
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);

    Texture2D* kept = cache->addImage("opaque.png");
    kept->retain();
    TextureCache::destroyInstance();
    EXPECT_EQ(kept->getReferenceCount(), 1u); // the cache let go of its reference
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), 0u);
    kept->release();
}

// After a new GL context every old name is invalid: textures come back
// with the same pixels from their files, in the format they had, and names
// the new context hands out meanwhile are left alone.
TEST_F(TextureCacheTest, ReloadsEveryTextureAfterTheContextIsLost) {
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* fromFile = cache->addImage("alpha.png");
    ASSERT_NE(fromFile, nullptr);
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    auto* target = new Texture2D();
    ASSERT_TRUE(target->initEmpty(6, 4, PixelFormat::RGB565));
    std::vector<Color4B> before;
    {
        TexelReader reader;
        before = reader.read(fromFile);
    }
    GLuint oldName = fromFile->getName();
    size_t memory = Texture2D::getTotalMemoryBytes();

    ASSERT_TRUE(m_view->recreateContext());
    ASSERT_FALSE(glIsTexture(oldName));
    // A texture of the new context, likely under a name an old one had.
    GLuint foreign = 0;
    glGenTextures(1, &foreign);
    glBindTexture(GL_TEXTURE_2D, foreign);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);

    std::string log = logOf([] { Texture2D::reloadAllTextures(); });
    expectOneLine(log, "[texture] a 6x4 RGB565 texture has no reloader", "reload");
    EXPECT_TRUE(glIsTexture(foreign));
    EXPECT_TRUE(glIsTexture(fromFile->getName()));
    EXPECT_NE(fromFile->getName(), foreign);
    EXPECT_EQ(fromFile->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_TRUE(fromFile->hasPremultipliedAlpha());
    EXPECT_TRUE(glIsTexture(target->getName()));
    EXPECT_NE(target->getName(), fromFile->getName());
    EXPECT_EQ(target->getPixelFormat(), PixelFormat::RGB565);
    EXPECT_EQ(target->getPixelsWide(), 6);
    EXPECT_EQ(Texture2D::getTotalMemoryBytes(), memory);
    TexelReader reader;
    std::vector<Color4B> after = reader.read(fromFile);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(describe(after[i]), describe(before[i])) << "texel " << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &foreign);
    target->release();
}

} // namespace
