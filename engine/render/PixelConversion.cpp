/*
 * Converts rows of 8-bit RGB or RGBA pixels into a texture layout. convertPixels() sizes the
 * result and copies the bytes directly when source and target layouts agree. Otherwise
 * converterFor() picks the convertAll() instance for the target, which widens each source pixel to
 * an Rgba and has writePixel() pack it, advancing the output by the byte count returned.
 */
#include "engine/render/PixelConversion.h"

#include <cstring>

namespace eng {

namespace {

using PixelFormat = Texture2D::PixelFormat;

struct Rgba {
    uint32_t r, g, b, a;
};

// An 8-bit channel scaled to `bits` bits, rounded rather than cut, so that a
// mid-grey stays mid-grey after the GPU widens it again.
inline uint32_t toBits(uint32_t value, int bits) {
    // To 5 bits, 128 becomes (128 * 31 + 127) / 255 = 16 and 255 becomes 31. To 1 bit, 127 gives 0
    // and 128 gives 1, so alpha is split at the middle.
    uint32_t top = (1u << bits) - 1;
    return (value * top + 127) / 255;
}

// Rec. 601 luma with weights summing to 256.
inline uint8_t luminance(const Rgba& p) {
    // The sum cannot leave the byte range: white gives (255 * 256 + 128) >> 8 = 255.
    return static_cast<uint8_t>((p.r * 77 + p.g * 150 + p.b * 29 + 128) >> 8);
}

// memcpy because out is a byte pointer with no promise of 16-bit alignment; the value lands in the
// machine's own byte order.
inline void putShort(uint8_t* out, uint16_t value) { std::memcpy(out, &value, sizeof value); }

// Writes one pixel in layout F at out; returns the bytes it took. A template
// so that the layout is chosen once per image, not once per pixel.
template <PixelFormat F> inline size_t writePixel(const Rgba& p, uint8_t* out) {
    if constexpr (F == PixelFormat::RGBA8888) {
        out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
        return 4;
    } else if constexpr (F == PixelFormat::BGRA8888) {
        out[0] = p.b, out[1] = p.g, out[2] = p.r, out[3] = p.a;
        return 4;
    } else if constexpr (F == PixelFormat::RGB888) {
        out[0] = p.r, out[1] = p.g, out[2] = p.b;
        return 3;
    } else if constexpr (F == PixelFormat::RGB565) {
        // Red takes bits 11 to 15, green 5 to 10 and blue 0 to 4, so pure red is 0xF800. Green
        // gets the sixth bit.
        putShort(out, static_cast<uint16_t>(toBits(p.r, 5) << 11 | toBits(p.g, 6) << 5 |
                                            toBits(p.b, 5)));
        return 2;
    } else if constexpr (F == PixelFormat::RGBA4444) {
        putShort(out, static_cast<uint16_t>(toBits(p.r, 4) << 12 | toBits(p.g, 4) << 8 |
                                            toBits(p.b, 4) << 4 | toBits(p.a, 4)));
        return 2;
    } else if constexpr (F == PixelFormat::RGB5A1) {
        // Five bits each from the top for red, green and blue, with alpha in bit 0: opaque red is
        // 0xF801.
        putShort(out, static_cast<uint16_t>(toBits(p.r, 5) << 11 | toBits(p.g, 5) << 6 |
                                            toBits(p.b, 5) << 1 | toBits(p.a, 1)));
        return 2;
    } else if constexpr (F == PixelFormat::A8) {
        out[0] = static_cast<uint8_t>(p.a);
        return 1;
    } else if constexpr (F == PixelFormat::I8) {
        out[0] = luminance(p);
        return 1;
    } else {
        // A layout added to the enum without a branch above fails to compile here once
        // converterFor() instantiates it, instead of being written as AI88.
        static_assert(F == PixelFormat::AI88);
        out[0] = luminance(p), out[1] = static_cast<uint8_t>(p.a);
        return 2;
    }
}

template <PixelFormat F>
void convertAll(const uint8_t* source, size_t pixelCount, bool sourceHasAlpha, uint8_t* out) {
    size_t bytesIn = sourceHasAlpha ? 4 : 3;
    for (size_t i = 0; i < pixelCount; ++i, source += bytesIn) {
        // source[3] is read only for RGBA input; in RGB input it would be the next pixel's red, or
        // past the end for the last pixel.
        Rgba pixel{source[0], source[1], source[2], sourceHasAlpha ? source[3] : 255u};
        out += writePixel<F>(pixel, out);
    }
}

using Converter = void (*)(const uint8_t*, size_t, bool, uint8_t*);

// AUTO names no layout, so it yields null and convertPixels() skips the conversion.
Converter converterFor(PixelFormat target) {
    switch (target) {
    case PixelFormat::RGBA8888:
        return &convertAll<PixelFormat::RGBA8888>;
    case PixelFormat::BGRA8888:
        return &convertAll<PixelFormat::BGRA8888>;
    case PixelFormat::RGB888:
        return &convertAll<PixelFormat::RGB888>;
    case PixelFormat::RGB565:
        return &convertAll<PixelFormat::RGB565>;
    case PixelFormat::RGBA4444:
        return &convertAll<PixelFormat::RGBA4444>;
    case PixelFormat::RGB5A1:
        return &convertAll<PixelFormat::RGB5A1>;
    case PixelFormat::A8:
        return &convertAll<PixelFormat::A8>;
    case PixelFormat::I8:
        return &convertAll<PixelFormat::I8>;
    case PixelFormat::AI88:
        return &convertAll<PixelFormat::AI88>;
    case PixelFormat::AUTO:
        break;
    }
    return nullptr;
}

} // namespace

std::vector<uint8_t> convertPixels(const uint8_t* source, size_t pixelCount, bool sourceHasAlpha,
                                   PixelFormat target) {
    size_t bytesOut = static_cast<size_t>(Texture2D::bitsPerPixel(target) / 8);
    std::vector<uint8_t> converted(pixelCount * bytesOut);
    uint8_t* out = converted.data();
    bool sameLayout = (target == PixelFormat::RGBA8888 && sourceHasAlpha) ||
                      (target == PixelFormat::RGB888 && !sourceHasAlpha);
    // The sizes agree as well, so the length of the result is also the number of bytes to read
    // from source.
    if (sameLayout) {
        std::memcpy(out, source, converted.size());
        return converted;
    }
    if (Converter convert = converterFor(target)) convert(source, pixelCount, sourceHasAlpha, out);
    return converted;
}

} // namespace eng
