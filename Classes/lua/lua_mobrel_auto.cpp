#include "Classes/lua/lua_mobrel_auto.h"

#include <tolua++.h>

int register_all_mobrel(lua_State* state) {
    tolua_open(state);
    tolua_module(state, nullptr, 0);
    tolua_beginmodule(state, nullptr);
    // The classes are registered here, in dependency order, as they land.
    tolua_endmodule(state);
    return 1;
}
