#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Image;

// A GL texture. Every texture knows how to make itself again (its reloader),
// because the device drops the GL context in the background: after a new
// context reloadAllTextures() re-creates every live texture.
class Texture2D : public Ref {
public:
    // Codes of the pixel-format enumeration (scripts and stored settings use
    // the numbers).
    enum class PixelFormat : int {
        AUTO = 0,
        BGRA8888 = 1,
        RGBA8888 = 2,
        RGB888 = 3,
        RGB565 = 4,
        A8 = 5,
        I8 = 6,
        AI88 = 7,
        RGBA4444 = 8,
        RGB5A1 = 9,
    };

    // The format images are converted to when none is asked for: one for
    // images with alpha (RGBA8888 at start), one for opaque images (RGB565
    // at start, as on the device).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static void setDefaultOpaquePixelFormat(PixelFormat format);
    static PixelFormat getDefaultOpaquePixelFormat();

    // Makes the texture again on the current context; false if it failed.
    using Reloader = std::function<bool(Texture2D*)>;

    Texture2D();
    ~Texture2D() override;

    // Uploads the image converted to `format` (AUTO: the default for its
    // kind). False, with a log line, for an empty image or one beyond the
    // driver's maximum texture size. The reloader is not set.
    bool initWithImage(const Image* image, PixelFormat format = PixelFormat::AUTO);
    // Uploads raw pixels already in `format`; contentSize in points.
    bool initWithData(const void* data, size_t length, PixelFormat format, int pixelsWide,
                      int pixelsHigh, Size contentSize);
    // An empty texture (render targets), RGBA8888 unless another format is
    // given; its pixels are undefined until drawn into.
    bool initEmpty(int pixelsWide, int pixelsHigh, PixelFormat format = PixelFormat::RGBA8888);

    void setReloader(Reloader reloader) { m_reloader = std::move(reloader); }
    // Called by the director after a new GL context: forgets every old name
    // (never deleting one: the new context hands the numbers out again) and
    // makes each live texture again through its reloader; one without a
    // reloader comes back empty at its size and format (logged).
    static void reloadAllTextures();

    GLuint getName() const { return m_name; }
    PixelFormat getPixelFormat() const { return m_format; }
    int getPixelsWide() const { return m_pixelsWide; }
    int getPixelsHigh() const { return m_pixelsHigh; }
    Size getContentSize() const { return m_contentSize; }
    bool hasPremultipliedAlpha() const { return m_premultiplied; }
    void setPremultipliedAlpha(bool premultiplied) { m_premultiplied = premultiplied; }
    bool hasAlpha() const;
    // Bytes the texture takes in GL memory.
    size_t getMemoryBytes() const;

    // Linear (default) or nearest filtering, clamp-to-edge wrap.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

    // Bits per pixel of a format (32, 24, 16 or 8); 0 for AUTO.
    static int bitsPerPixel(PixelFormat format);
    // Sum of getMemoryBytes() over every live texture.
    static size_t getTotalMemoryBytes();

private:
    bool upload(const void* data, PixelFormat format, int width, int height);
    void releaseGLTexture();
    void reload();
    void setTexParameters(bool antiAlias);

    GLuint m_name = 0;
    PixelFormat m_format = PixelFormat::RGBA8888;
    int m_pixelsWide = 0;
    int m_pixelsHigh = 0;
    Size m_contentSize;
    bool m_premultiplied = false;
    bool m_antiAlias = true;
    Reloader m_reloader;
};

} // namespace eng
