// The PNG decoder on outside bytes: images come with hot updates, and a bad
// one must be a log line, never a crash or a huge allocation. Decoded images
// are premultiplied and converted too, as the texture cache does.

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PixelConversion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Image image;
    if (!image.initWithImageData(data, size, "fuzz")) return 0;
    image.premultiplyAlpha();
    size_t pixels = static_cast<size_t>(image.getWidth()) * image.getHeight();
    eng::convertPixels(image.getData(), pixels, image.hasAlpha(),
                       eng::Texture2D::PixelFormat::RGB565);
    return 0;
}
