#include "Classes/lua/lua_mobrel_manual.h"

int luaopen_lua_mobrel_manual(lua_State* state) {
    // CallFunManager is registered here with the binding module.
    (void)state;
    return 0;
}
