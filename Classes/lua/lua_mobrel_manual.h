#pragma once

struct lua_State;

// Opens the hand-written part of the binding module (the classes whose
// functions take script functions). Returns 0.
int luaopen_lua_mobrel_manual(lua_State* state);
