#pragma once

#include <vector>

struct lua_State;

namespace eng {
struct BindingClass;
}

// Registers the binding module "mobrel": the game's native classes, straight
// into the global table, in the module's fixed order. Returns 1.
int register_all_mobrel(lua_State* state);

// The module's binding tables, in registration order (one file per class
// beside this one).
const std::vector<const eng::BindingClass*>& mobrelBindingClasses();
