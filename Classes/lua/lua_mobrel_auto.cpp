#include "Classes/lua/lua_mobrel_auto.h"

int register_all_mobrel(lua_State* state) {
    // The classes are registered here, in dependency order, as they land.
    (void)state;
    return 1;
}
