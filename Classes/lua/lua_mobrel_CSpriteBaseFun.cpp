#include "Classes/CSpriteBaseFun.h"
#include "Classes/lua/MobrelBindings.h"

namespace {
// Scripts get 1 or 0 as a number (the native form is a bool); note that 0
// is true in Lua, so scripts compare the result with 1.
int IsChineseNumber(const char* text, int pos) {
    return CSpriteBaseFun::IsChinese(text, pos) ? 1 : 0;
}
} // namespace

const eng::BindingClass& CSpriteBaseFunBinding() {
    static const eng::BindingClass binding =
        mobrelClass<CSpriteBaseFun>("CSpriteBaseFun")
            .base("Singleton<CSpriteBaseFun>")
            .doc("Sprite and text utilities.")
            .constructor("a new instance (collected by the garbage collector)")
            .function<&CSpriteBaseFun::LogLua>("LogLua", "write the text to the engine log")
            .function<&CSpriteBaseFun::GetPlatform>("GetPlatform", "the platform code: 2 (Android)")
            .function<&IsChineseNumber>(
                "IsChinese",
                "1 when the bytes at pos (from 0) start a double-byte GBK character, else 0")
            .function<&CSpriteBaseFun::Lua_a2u>("Lua_a2u", "GB2312 to UTF-8")
            .function<&CSpriteBaseFun::Lua_g2u>("Lua_g2u", "GBK to UTF-8")
            .function<&CSpriteBaseFun::Lua_u2a>("Lua_u2a", "UTF-8 to GB2312")
            .function<&CSpriteBaseFun::Lua_u2g>("Lua_u2g", "UTF-8 to GBK")
            .build();
    return binding;
}
