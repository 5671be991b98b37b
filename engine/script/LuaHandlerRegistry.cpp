/*
 * Stores Lua functions in a table inside the Lua registry and hands out integer ids for them, so
 * native code can keep an id and call the function later. The table and the last id are created on
 * first use and belong to the Lua state, so a fresh state starts again at id 1. A stored function
 * stays alive until remove() clears its slot.
 */
#include "engine/script/LuaHandlerRegistry.h"

#include <lua.hpp>

namespace eng {

namespace {

const char kHandlerTable[] = "eng.handlers";
const char kLastIdKey[] = "eng.handlers.last";

// Leaves exactly one value, the table, on the stack; callers must pop it.
void pushHandlerTable(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, kHandlerTable);
    if (lua_istable(state, -1)) return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_setfield(state, LUA_REGISTRYINDEX, kHandlerTable);
}

// A missing counter reads as 0, so the first id is 1. The counter never goes back on remove(), so
// an old id does not come to mean a newer function.
int nextId(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, kLastIdKey);
    int id = static_cast<int>(lua_tointeger(state, -1)) + 1;
    lua_pop(state, 1);
    lua_pushinteger(state, id);
    lua_setfield(state, LUA_REGISTRYINDEX, kLastIdKey);
    return id;
}

} // namespace

int LuaHandlerRegistry::store(lua_State* state, int stackIndex) {
    if (!lua_isfunction(state, stackIndex)) return 0;
    // A relative index would shift with the pushes below, so it is made absolute first: with 3
    // values on the stack, -1 becomes 3 - 1 + 1 = 3.
    int absoluteIndex = stackIndex > 0 ? stackIndex : lua_gettop(state) + stackIndex + 1;
    int id = nextId(state);
    pushHandlerTable(state);
    lua_pushvalue(state, absoluteIndex);
    lua_rawseti(state, -2, id);
    lua_pop(state, 1);
    return id;
}

bool LuaHandlerRegistry::push(lua_State* state, int id) {
    pushHandlerTable(state);
    lua_rawgeti(state, -1, id);
    // Takes the table out from under the value, leaving only the function, or the nil that is
    // popped below.
    lua_remove(state, -2);
    if (lua_isfunction(state, -1)) return true;
    lua_pop(state, 1);
    return false;
}

// Setting the slot to nil lets the collector take the function; an id with nothing stored is left
// as it was.
void LuaHandlerRegistry::remove(lua_State* state, int id) {
    pushHandlerTable(state);
    lua_pushnil(state);
    lua_rawseti(state, -2, id);
    lua_pop(state, 1);
}

} // namespace eng
