#include "Classes/lua/lua_mobrel_manual.h"

#include <tolua++.h>

int luaopen_lua_mobrel_manual(lua_State* state) {
    tolua_open(state);
    tolua_module(state, nullptr, 0);
    tolua_beginmodule(state, nullptr);
    // CallFunManager is registered here with the binding module.
    tolua_endmodule(state);
    return 0;
}
