#pragma once

struct lua_State;

namespace eng {

// Keeps Lua functions that native code calls back later, under integer
// handler ids (1, 2, ...; 0 is never an id). The functions live in a table
// of the Lua registry, so they stay alive while stored.
class LuaHandlerRegistry {
public:
    // Stores the function at stackIndex; returns its new id, or 0 when the
    // value is not a function.
    static int store(lua_State* state, int stackIndex);
    // Pushes the function stored under id; false (nothing pushed) if none.
    static bool push(lua_State* state, int id);
    static void remove(lua_State* state, int id);
};

} // namespace eng
