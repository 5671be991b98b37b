#pragma once

struct lua_State;

// Opens the hand-kept part of the binding module: the class CallFunManager,
// through which scripts hand callback functions to native code (its
// description is CallFunManagerBinding() in MobrelBindings.h). Returns 0.
int luaopen_lua_mobrel_manual(lua_State* state);
int tolua_lua_mobrel_manual_open(lua_State* state);
