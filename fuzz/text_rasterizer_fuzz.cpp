// The text rasteriser on outside bytes: label texts arrive from the game
// server and from scripts. The first bytes pick the style (small sizes, so
// that a run stays fast), the rest is the text.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FontLookup.h"
#include "engine/render/Image.h"
#include "engine/render/TextRasterizer.h"

namespace {

constexpr size_t kStyleBytes = 4;
const uint8_t kWarmStyle[kStyleBytes] = {0x30, 0, 0, 0};

eng::TextStyle styleOf(const uint8_t* bytes) {
    eng::TextStyle style;
    style.fontName = bytes[0] & 0x80 ? "WenQuanYi Micro Hei" : "sans-serif";
    style.fontSize = static_cast<float>(bytes[0] & 0x3F) / 2; // 0 to 31.5: 0 is refused
    style.dimensions = {static_cast<float>(bytes[1] % 160), static_cast<float>(bytes[2] % 120)};
    style.hAlignment = static_cast<eng::TextHAlignment>(bytes[3] % 3);
    style.vAlignment = static_cast<eng::TextVAlignment>((bytes[3] / 3) % 3);
    return style;
}

} // namespace

// fontconfig keeps its configuration in a form the leak checker cannot
// follow: it is loaded before the runs (whose leaks are checked) and freed
// at exit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogEnabled(false);
    eng::Image image;
    eng::TextRasterizer::getInstance()->render("Label \xE4\xB8\xAD", styleOf(kWarmStyle), image);
    atexit([] {
        eng::TextRasterizer::destroyInstance();
        eng::FontLookup::destroyInstance();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kStyleBytes) return 0;
    std::string text(reinterpret_cast<const char*>(data) + kStyleBytes, size - kStyleBytes);
    eng::Image image;
    eng::TextRasterizer::getInstance()->render(text, styleOf(data), image);
    return 0;
}
