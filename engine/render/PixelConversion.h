#pragma once

// Conversion of decoded 8-bit pixels into the layouts GL textures take. The
// 16-bit layouts are native-endian shorts, as GL's packed types expect.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"

namespace eng {

// The pixelCount pixels at source (RGBA8 when sourceHasAlpha, else RGB8),
// tightly packed in `target`; an opaque source reads as alpha 255. Channels
// that shrink are rounded to the nearest level. Empty for AUTO.
std::vector<uint8_t> convertPixels(const uint8_t* source, size_t pixelCount, bool sourceHasAlpha,
                                   Texture2D::PixelFormat target);

} // namespace eng
