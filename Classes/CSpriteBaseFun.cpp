#include "Classes/CSpriteBaseFun.h"

#include <cstring>
#include <string>

#include "Classes/TextEncoding.h"
#include "engine/base/Log.h"

namespace {
bool InByteRange(char byte, unsigned char low, unsigned char high) {
    unsigned char value = static_cast<unsigned char>(byte);
    return value >= low && value <= high;
}
} // namespace

void CSpriteBaseFun::LogLua(const char* text) {
    if (text) eng::log("%s", text);
}

int CSpriteBaseFun::GetPlatform() { return 2; }

bool CSpriteBaseFun::IsChinese(const char* text, int pos) {
    // strnlen keeps the look within the text: a pos past its end reads nothing.
    if (!text || pos < 0 || strnlen(text, static_cast<size_t>(pos) + 1) <= static_cast<size_t>(pos))
        return false;
    return InByteRange(text[pos], 0x81, 0xFE) && InByteRange(text[pos + 1], 0x80, 0xFE);
}

const char* CSpriteBaseFun::Lua_u2a(const char* text) {
    static std::string result;
    result = u2a(text);
    return result.c_str();
}

const char* CSpriteBaseFun::Lua_a2u(const char* text) {
    static std::string result;
    result = a2u(text);
    return result.c_str();
}

const char* CSpriteBaseFun::Lua_u2g(const char* text) {
    static std::string result;
    result = u2g(text);
    return result.c_str();
}

const char* CSpriteBaseFun::Lua_g2u(const char* text) {
    static std::string result;
    result = g2u(text);
    return result.c_str();
}
