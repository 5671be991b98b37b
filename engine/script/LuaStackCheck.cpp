/*
 * Compares the Lua stack's height with the one a crossing should leave, and ends the process when
 * the two differ.
 */
#include "engine/script/LuaStackCheck.h"

#include <cstdio>
#include <cstdlib>
#include <lua.hpp>

namespace eng {

void requireLuaStackTop(lua_State* state, int expectedTop, const char* where) {
    int top = lua_gettop(state);
    if (top == expectedTop) return;
    std::fprintf(stderr, "[LUA STACK] %s left the stack unbalanced: top %d, expected %d\n",
                 where ? where : "?", top, expectedTop);
    std::abort();
}

} // namespace eng
