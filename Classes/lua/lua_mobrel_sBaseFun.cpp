#include "Classes/lua/MobrelBindings.h"
#include "Classes/sBaseFun.h"

namespace {
const char* randomString(int length) { return sBaseFun::GetSimpleRandomStr(length); }
} // namespace

const eng::BindingClass& sBaseFunBinding() {
    static const eng::BindingClass binding =
        mobrelClass<sBaseFun>("sBaseFun")
            .doc("The game data store (kept until the game ends or ClearBaseData) and small "
                 "utilities.")
            .function<&sBaseFun::getI>("getI", "the stored integer of key, 0 when absent")
            .function<&sBaseFun::getD>("getD", "the stored number of key, 0 when absent")
            .function<&sBaseFun::getS>("getS", "the stored text of key, \"\" when absent")
            .function<&sBaseFun::setI>("setI", "store an integer")
            .function<&sBaseFun::setD>("setD", "store a number (kept to six decimals)")
            .function<&sBaseFun::setS>("setS", "store a text")
            .function<&sBaseFun::ClearBaseData>("ClearBaseData", "empty the store")
            .functionWithDefaults<&randomString, &sBaseFun::GetSimpleRandomStr>(
                "GetSimpleRandomStr", 1,
                "length (at most 63) random letters and digits, or digits only")
            .function<&sBaseFun::ReleaseSimpleRandomStr>("ReleaseSimpleRandomStr", "no effect")
            .function<&sBaseFun::getTime>("getTime", "wall-clock milliseconds, wrapping at 2^32")
            .function<&sBaseFun::getsTime>("getsTime", "wall-clock microseconds, wrapping at 2^32")
            .function<&sBaseFun::utoa>("utoa", "UTF-8 to GB2312")
            .function<&sBaseFun::atou>("atou", "GB2312 to UTF-8")
            .function<&sBaseFun::LuaLog>("LuaLog", "write the text to the engine log")
            .build();
    return binding;
}
