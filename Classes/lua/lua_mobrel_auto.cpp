#include "Classes/lua/lua_mobrel_auto.h"

#include <tolua++.h>

#include "Classes/lua/MobrelBindings.h"

const std::vector<const eng::BindingClass*>& mobrelBindingClasses() {
    static const std::vector<const eng::BindingClass*> classes = {
        &CSpriteBaseFunBinding(), &CMsgBinding(),       &sBaseFunBinding(),
        &sNetWorkBinding(),       &CFileIoFunBinding(),
    };
    return classes;
}

int register_all_mobrel(lua_State* state) {
    tolua_open(state);
    tolua_module(state, nullptr, 0);
    tolua_beginmodule(state, nullptr);
    for (const eng::BindingClass* bindingClass : mobrelBindingClasses())
        eng::registerBindingClass(state, *bindingClass);
    tolua_endmodule(state);
    return 1;
}
