#pragma once

// Static utilities that scripts reach as the class CSpriteBaseFun: the
// text-encoding operations, the platform code and a log line. Text results
// live in one static string per function, overwritten by that function's
// next call. Main thread only.
class CSpriteBaseFun {
public:
    // Writes the text to the engine log as it stands; null writes nothing.
    static void LogLua(const char* text);
    // The platform code: always 2 (Android).
    static int GetPlatform();

    // True when text[pos] is 0x81-0xFE and text[pos + 1] is 0x80-0xFE, the two
    // bytes of a double-byte GBK character. False for a null text, a negative
    // pos, or a pos at or past the terminating zero.
    static bool IsChinese(const char* text, int pos);

    // UTF-8 -> GB2312; "" when the text cannot be converted or is null.
    static const char* Lua_u2a(const char* text);
    // GB2312 -> UTF-8; "" when the text cannot be converted or is null.
    static const char* Lua_a2u(const char* text);
    // UTF-8 -> GBK; "" when the text cannot be converted or is null.
    static const char* Lua_u2g(const char* text);
    // GBK -> UTF-8; "" when the text cannot be converted or is null.
    static const char* Lua_g2u(const char* text);
};
