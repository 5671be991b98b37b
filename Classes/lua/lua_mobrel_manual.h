#pragma once

struct lua_State;

namespace eng {
struct BindingClass;
}

// Opens the hand-written part of the binding module: the class
// CallFunManager, through which scripts hand callback functions to native
// code. Returns 0.
int luaopen_lua_mobrel_manual(lua_State* state);
int tolua_lua_mobrel_manual_open(lua_State* state);

// CallFunManager as the API reference lists it (these functions are written
// by hand, so they are described here rather than registered from a table).
const eng::BindingClass& callFunManagerReference();
