#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Decoded pixels, 8 bits per channel, rows top to bottom. PNG is the format
// read and written (libpng). Colour is premultiplied by alpha after a load
// that asks for it (the engine's blending expects premultiplied textures).
class Image : public Ref {
public:
    enum class Format { RGBA8, RGB8 };

    Image() = default;

    // False on a missing, corrupt, truncated or unsupported file, a 0x0 one,
    // or one beyond 16384 pixels a side or 64 Mi pixels (refused before its
    // pixels are allocated), with one engine log line naming the file
    // ("[image] <path>: ..."). Paths go through FileUtils (search paths).
    bool initWithImageFile(const std::string& path);
    // The same for bytes in memory; name is only for the log line.
    bool initWithImageData(const uint8_t* data, size_t length, const std::string& name = "");
    // Takes raw pixels: width * height * (4 for RGBA8, 3 for RGB8) bytes.
    bool initWithRawData(const uint8_t* pixels, size_t length, int width, int height, Format format,
                         bool premultiplied);

    // Multiplies colour by alpha in place (RGBA8 images not yet premultiplied).
    void premultiplyAlpha();

    // Writes a PNG (RGBA when withAlpha, otherwise RGB); a fast zlib level.
    // False, with a log line, when the file cannot be written.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    Format getFormat() const { return m_format; }
    bool hasAlpha() const { return m_format == Format::RGBA8; }
    bool isPremultiplied() const { return m_premultiplied; }
    const uint8_t* getData() const { return m_pixels.data(); }
    size_t getDataLength() const { return m_pixels.size(); }

private:
    std::vector<uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    Format m_format = Format::RGBA8;
    bool m_premultiplied = false;
};

} // namespace eng
