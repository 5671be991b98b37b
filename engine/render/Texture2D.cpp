/*
 * Turns images, raw pixels or bare sizes into GL textures and makes them again after the context
 * is lost. The init methods check their input and hand over to upload(), which creates the GL
 * texture and sets its filter; content size is stored only once that has succeeded. Constructor
 * and destructor keep a shared list of live textures, which the reload and the memory total walk.
 * That list and the two default formats have no lock, so calls must not overlap between threads.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/PixelConversion.h"

#ifndef GL_BGRA_EXT
// The core ES 2 header does not define this token; it belongs to an extension, which upload()
// checks for before using it.
#define GL_BGRA_EXT 0x80E1
#endif

namespace eng {

namespace {

using PixelFormat = Texture2D::PixelFormat;

PixelFormat g_defaultAlphaFormat = PixelFormat::RGBA8888;
PixelFormat g_defaultOpaqueFormat = PixelFormat::RGB565;

// Every texture alive, in creation order, for reloads and the memory figure.
std::vector<Texture2D*>& liveTextures() {
    // Built on first use, so a texture made during static initialisation still finds a constructed
    // list.
    static std::vector<Texture2D*> textures;
    return textures;
}

struct GLFormat {
    GLenum format;
    GLenum type;
};

GLFormat glFormatOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::BGRA8888:
        return {GL_BGRA_EXT, GL_UNSIGNED_BYTE};
    case PixelFormat::RGB888:
        return {GL_RGB, GL_UNSIGNED_BYTE};
    case PixelFormat::RGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case PixelFormat::RGBA4444:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case PixelFormat::RGB5A1:
        return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case PixelFormat::A8:
        return {GL_ALPHA, GL_UNSIGNED_BYTE};
    case PixelFormat::I8:
        return {GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case PixelFormat::AI88:
        return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE};
    case PixelFormat::RGBA8888:
    case PixelFormat::AUTO:
        break;
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE};
}

const char* nameOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::AUTO:
        return "AUTO";
    case PixelFormat::BGRA8888:
        return "BGRA8888";
    case PixelFormat::RGBA8888:
        return "RGBA8888";
    case PixelFormat::RGB888:
        return "RGB888";
    case PixelFormat::RGB565:
        return "RGB565";
    case PixelFormat::A8:
        return "A8";
    case PixelFormat::I8:
        return "I8";
    case PixelFormat::AI88:
        return "AI88";
    case PixelFormat::RGBA4444:
        return "RGBA4444";
    case PixelFormat::RGB5A1:
        return "RGB5A1";
    }
    return "unknown";
}

// Relies on AUTO being the first code and RGB5A1 the last: a format added after RGB5A1 is refused
// until this bound moves. AUTO itself is refused, so callers must resolve it first.
bool isKnownFormat(PixelFormat format) {
    int code = static_cast<int>(format);
    return code > static_cast<int>(PixelFormat::AUTO) &&
           code <= static_cast<int>(PixelFormat::RGB5A1);
}

// Matches whole words in the space-separated list, because strstr alone would also accept a name
// that is only the beginning of a longer one. Without a list the answer is no.
bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at; at = std::strstr(at + 1, name)) {
        bool startsWord = at == all || at[-1] == ' ';
        bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// The largest row alignment GL's unpacking allows for tightly packed rows of
// this many bytes; the default of 4 would skew rows of odd-width RGB or
// one-byte textures.
GLint unpackAlignmentFor(size_t rowBytes) {
    // A row of three RGB565 pixels is 6 bytes and gets 2; five RGB888 pixels are 15 bytes and get
    // 1.
    for (GLint alignment : {8, 4, 2})
        if (rowBytes % alignment == 0) return alignment;
    return 1;
}

// Errors that somebody else left pending would otherwise be read as the
// upload's own.
void drainGLErrors() {
    // GL may hold several error flags and each call clears just one, hence the loop.
    while (glGetError() != GL_NO_ERROR) {
    }
}

} // namespace

// Stored unchecked and read only when initWithImage() is given AUTO. Setting AUTO here makes those
// calls fail, since it is still AUTO when the format is checked.
void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultAlphaFormat = format; }
PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultAlphaFormat; }
void Texture2D::setDefaultOpaquePixelFormat(PixelFormat format) { g_defaultOpaqueFormat = format; }
PixelFormat Texture2D::getDefaultOpaquePixelFormat() { return g_defaultOpaqueFormat; }

Texture2D::Texture2D() { liveTextures().push_back(this); }

Texture2D::~Texture2D() {
    releaseGLTexture();
    auto& textures = liveTextures();
    textures.erase(std::find(textures.begin(), textures.end(), this));
}

bool Texture2D::initWithImage(const Image* image, PixelFormat format) {
    if (!image || image->getDataLength() == 0) {
        log("[texture] cannot make a texture of an empty image");
        return false;
    }
    if (format == PixelFormat::AUTO)
        format = image->hasAlpha() ? g_defaultAlphaFormat : g_defaultOpaqueFormat;
    if (!isKnownFormat(format)) {
        log("[texture] unknown pixel format %d", static_cast<int>(format));
        return false;
    }
    int width = image->getWidth();
    int height = image->getHeight();
    // The product is taken in size_t so that it cannot overflow int. The converted pixels need to
    // live only until upload() returns, as GL copies them during the call.
    std::vector<uint8_t> converted = convertPixels(
        image->getData(), static_cast<size_t>(width) * height, image->hasAlpha(), format);
    if (!upload(converted.data(), format, width, height)) return false;
    m_contentSize = Size{static_cast<float>(width), static_cast<float>(height)};
    // Only this init method sets the flag; the others leave it as it was, so their callers set it
    // themselves where it matters.
    m_premultiplied = image->isPremultiplied();
    return true;
}

bool Texture2D::initWithData(const void* data, size_t length, PixelFormat format, int pixelsWide,
                             int pixelsHigh, Size contentSize) {
    if (!isKnownFormat(format)) {
        log("[texture] unknown pixel format %d", static_cast<int>(format));
        return false;
    }
    // Rows are tightly packed: 3x2 pixels of RGB888 need 3 * 2 * 24 / 8 = 18 bytes, and extra
    // bytes are ignored. A side of zero or less expects 0 bytes, so that upload() refuses it with
    // the message about size.
    size_t expected = pixelsWide > 0 && pixelsHigh > 0
                          ? static_cast<size_t>(pixelsWide) * pixelsHigh * bitsPerPixel(format) / 8
                          : 0;
    if (!data || length < expected) {
        log("[texture] %zu bytes given for a %dx%d %s texture (%zu needed)", data ? length : 0,
            pixelsWide, pixelsHigh, nameOf(format), expected);
        return false;
    }
    if (!upload(data, format, pixelsWide, pixelsHigh)) return false;
    m_contentSize = contentSize;
    return true;
}

bool Texture2D::initEmpty(int pixelsWide, int pixelsHigh, PixelFormat format) {
    // AUTO means RGBA8888 here, not the default set for images with alpha.
    if (format == PixelFormat::AUTO) format = PixelFormat::RGBA8888;
    if (!isKnownFormat(format)) {
        log("[texture] unknown pixel format %d", static_cast<int>(format));
        return false;
    }
    if (!upload(nullptr, format, pixelsWide, pixelsHigh)) return false;
    m_contentSize = Size{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)};
    return true;
}

bool Texture2D::upload(const void* data, PixelFormat format, int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // maxSize starts at 0, so if the query writes nothing, every size is refused.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        log("[texture] cannot make a %dx%d texture (the driver allows 1 to %d pixels a side)",
            width, height, maxSize);
        return false;
    }
    if (format == PixelFormat::BGRA8888 && !hasExtension("GL_EXT_texture_format_BGRA8888")) {
        log("[texture] BGRA8888 needs GL_EXT_texture_format_BGRA8888, which this driver lacks");
        return false;
    }
    // Released only after the checks above, so a refusal there leaves the previous texture usable.
    // If the driver refuses later, the old texture is already gone and the name stays 0, while
    // format and size keep their old values.
    releaseGLTexture();
    drainGLErrors();
    glGenTextures(1, &m_name);
    gl::bindTexture2D(m_name);
    GLFormat gl = glFormatOf(format);
    size_t rowBytes = static_cast<size_t>(width) * bitsPerPixel(format) / 8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignmentFor(rowBytes));
    // ES 2 wants the internal format equal to the pixel format, so gl.format is passed twice. Null
    // data allocates the storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.format), width, height, 0, gl.format,
                 gl.type, data);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        log("[texture] the driver refused a %dx%d %s texture (GL error 0x%04x)", width, height,
            nameOf(format), error);
        releaseGLTexture();
        return false;
    }
    m_format = format;
    m_pixelsWide = width;
    m_pixelsHigh = height;
    // Filters belong to the GL texture, so each new one needs them again. GL's initial minifying
    // filter expects mipmaps, and with level 0 alone the texture would be incomplete and not
    // sample properly.
    if (m_antiAlias)
        setAntiAliasTexParameters();
    else
        setAliasTexParameters();
    return true;
}

void Texture2D::releaseGLTexture() {
    if (m_name == 0) return;
    gl::deleteTexture(m_name);
    m_name = 0;
}

void Texture2D::reloadAllTextures() {
    // Names of the lost context may come back for new textures, so nothing
    // cached about them may survive, and none of them may be deleted.
    gl::invalidateStateCache();
    // A copy, because reloaders may create or release textures and so change the list. Textures
    // created meanwhile are not in it and need no reload.
    std::vector<Texture2D*> textures = liveTextures();
    // Every name is cleared before the first reload. Otherwise, if one texture were given the new
    // name 2 while another still held its old 2, the second one's upload() would delete the first
    // one's texture.
    for (Texture2D* texture : textures)
        texture->m_name = 0;
    for (Texture2D* texture : textures) {
        // A reloader may release other textures.
        const auto& live = liveTextures();
        // Only the pointer is compared, so a texture that has been destroyed is never
        // dereferenced.
        if (std::find(live.begin(), live.end(), texture) == live.end()) continue;
        texture->reload();
    }
}

void Texture2D::reload() {
    // The size stays 0 until an upload has succeeded.
    if (m_pixelsWide == 0) return; // never made, nothing to make again
    if (m_reloader) {
        if (!m_reloader(this))
            log("[texture] a %dx%d %s texture could not be made again after the GL context was "
                "lost",
                m_pixelsWide, m_pixelsHigh, nameOf(m_format));
        return;
    }
    log("[texture] a %dx%d %s texture has no reloader: made again empty after the GL context was "
        "lost",
        m_pixelsWide, m_pixelsHigh, nameOf(m_format));
    // Calls upload() rather than initEmpty(), which would overwrite a content size that differs
    // from the pixel size.
    upload(nullptr, m_format, m_pixelsWide, m_pixelsHigh);
}

// Tells what the format can store, not what the pixels hold: an opaque image converted to RGBA8888
// still counts as having alpha.
bool Texture2D::hasAlpha() const {
    switch (m_format) {
    case PixelFormat::RGB888:
    case PixelFormat::RGB565:
    case PixelFormat::I8:
        return false;
    default:
        return true;
    }
}

// Without a GL texture the figure is 0, even though the size fields may still be set. A 512x512
// RGBA8888 texture counts 512 * 512 * 32 / 8 = 1048576 bytes.
size_t Texture2D::getMemoryBytes() const {
    if (m_name == 0) return 0;
    return static_cast<size_t>(m_pixelsWide) * m_pixelsHigh * bitsPerPixel(m_format) / 8;
}

void Texture2D::setAntiAliasTexParameters() { setTexParameters(true); }

void Texture2D::setAliasTexParameters() { setTexParameters(false); }

void Texture2D::setTexParameters(bool antiAlias) {
    // Remembered before the name is checked, so a choice made before the first upload, or while
    // the texture is lost, is applied by upload() later.
    m_antiAlias = antiAlias;
    if (m_name == 0) return;
    GLint filter = antiAlias ? GL_LINEAR : GL_NEAREST;
    gl::bindTexture2D(m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Clamping keeps edge texels from bleeding in from the other side, and it
    // is the only wrap ES 2 allows for non-power-of-two sizes.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int Texture2D::bitsPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::BGRA8888:
    case PixelFormat::RGBA8888:
        return 32;
    case PixelFormat::RGB888:
        return 24;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::AI88:
        return 16;
    case PixelFormat::A8:
    case PixelFormat::I8:
        return 8;
    case PixelFormat::AUTO:
        break;
    }
    return 0;
}

size_t Texture2D::getTotalMemoryBytes() {
    size_t total = 0;
    for (const Texture2D* texture : liveTextures())
        total += texture->getMemoryBytes();
    return total;
}

} // namespace eng
