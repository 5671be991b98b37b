#include "Classes/CSpriteBaseFun.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/script/LuaBindingKit.h"

using eng::BindingShape;

const eng::BindingClass& CSpriteBaseFunBinding() {
    static const eng::BindingClass binding{
        "CSpriteBaseFun",
        "CSpriteBaseFun",
        "Singleton<CSpriteBaseFun>",
        "lua_mobrel_",
        &typeid(CSpriteBaseFun),
        &eng::deleteCollector<CSpriteBaseFun>,
        {eng::newFunction<CSpriteBaseFun>("a new instance (collected by the garbage collector)"),
         eng::function<&CSpriteBaseFun::LogLua>("LogLua", BindingShape::Class,
                                                "write the text to the engine log"),
         eng::function<&CSpriteBaseFun::GetPlatform>("GetPlatform", BindingShape::Class,
                                                     "the platform code: 2 (Android)"),
         eng::function<&CSpriteBaseFun::IsChinese>(
             "IsChinese", BindingShape::Class,
             "true when the bytes at pos (from 0) start a double-byte GBK character"),
         eng::function<&CSpriteBaseFun::Lua_a2u>("Lua_a2u", BindingShape::Class, "GB2312 to UTF-8"),
         eng::function<&CSpriteBaseFun::Lua_g2u>("Lua_g2u", BindingShape::Class, "GBK to UTF-8"),
         eng::function<&CSpriteBaseFun::Lua_u2a>("Lua_u2a", BindingShape::Class, "UTF-8 to GB2312"),
         eng::function<&CSpriteBaseFun::Lua_u2g>("Lua_u2g", BindingShape::Class, "UTF-8 to GBK")},
        "Sprite and text utilities.",
        false,
        ""};
    return binding;
}
