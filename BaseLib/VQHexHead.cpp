#include "BaseLib/VQHexHead.h"

#include <cstdio>

namespace VQBaseLib {

namespace {
constexpr int kHeadBytes = 4;
}

std::string VQ_API_HEX_HEAD(const char* data, int len) {
    std::string text;
    char digits[3];
    for (int i = 0; i < len && i < kHeadBytes; ++i) {
        snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(data[i]));
        text += digits;
    }
    return text;
}

} // namespace VQBaseLib
