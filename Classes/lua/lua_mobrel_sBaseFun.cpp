#include "Classes/lua/MobrelBindings.h"
#include "Classes/sBaseFun.h"
#include "engine/script/LuaBindingKit.h"

using eng::BindingShape;

namespace {
const char* randomString(int length) { return sBaseFun::GetSimpleRandomStr(length); }
} // namespace

const eng::BindingClass& sBaseFunBinding() {
    static const eng::BindingClass binding{
        "sBaseFun",
        "sBaseFun",
        "",
        "lua_mobrel_",
        &typeid(sBaseFun),
        nullptr,
        {eng::function<&sBaseFun::getI>("getI", BindingShape::Class,
                                        "the stored integer of key, 0 when absent"),
         eng::function<&sBaseFun::getD>("getD", BindingShape::Class,
                                        "the stored number of key, 0 when absent"),
         eng::function<&sBaseFun::getS>("getS", BindingShape::Class,
                                        "the stored text of key, \"\" when absent"),
         eng::function<&sBaseFun::setI>("setI", BindingShape::Class, "store an integer"),
         eng::function<&sBaseFun::setD>("setD", BindingShape::Class,
                                        "store a number (kept to six decimals)"),
         eng::function<&sBaseFun::setS>("setS", BindingShape::Class, "store a text"),
         eng::function<&sBaseFun::ClearBaseData>("ClearBaseData", BindingShape::Class,
                                                 "empty the store"),
         eng::functionWithDefaults<&randomString, &sBaseFun::GetSimpleRandomStr>(
             "GetSimpleRandomStr", BindingShape::Class, 1,
             "length (at most 63) random letters and digits, or digits only"),
         eng::function<&sBaseFun::ReleaseSimpleRandomStr>("ReleaseSimpleRandomStr",
                                                          BindingShape::Class, "no effect"),
         eng::function<&sBaseFun::getTime>("getTime", BindingShape::Class,
                                           "wall-clock milliseconds, wrapping at 2^32"),
         eng::function<&sBaseFun::getsTime>("getsTime", BindingShape::Class,
                                            "wall-clock microseconds, wrapping at 2^32"),
         eng::function<&sBaseFun::utoa>("utoa", BindingShape::Class, "UTF-8 to GB2312"),
         eng::function<&sBaseFun::atou>("atou", BindingShape::Class, "GB2312 to UTF-8"),
         eng::function<&sBaseFun::LuaLog>("LuaLog", BindingShape::Class,
                                          "write the text to the engine log")},
        "The game data store (kept until the game ends or ClearBaseData) and small utilities.",
        false,
        ""};
    return binding;
}
