#include "BaseLib/VQHexHead.h"

namespace VQBaseLib {

namespace {
constexpr int kHeadBytes = 4;
constexpr char kDigits[] = "0123456789abcdef";
} // namespace

std::string VQ_API_HEX_HEAD(const char* data, int len) {
    // Built on every send and receive, logged or not: no formatting calls.
    std::string text;
    for (int i = 0; i < len && i < kHeadBytes; ++i) {
        auto byte = static_cast<unsigned char>(data[i]);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

} // namespace VQBaseLib
