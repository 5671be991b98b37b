#pragma once

struct lua_State;

// Registers the binding module "mobrel": the game's native classes, straight
// into the global table. Returns 1.
int register_all_mobrel(lua_State* state);
