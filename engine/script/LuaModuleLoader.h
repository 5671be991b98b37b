#pragma once

#include <string>

struct lua_State;

namespace eng {

// The module name as a relative file path: one trailing ".lua" removed,
// every "." made a "/", ".lua" appended (a.b and a/b both give a/b.lua).
std::string luaModulePath(const std::string& moduleName);

// Installs the searcher that require() tries right after preloaded modules:
// it resolves the module path through the file search paths and compiles the
// file as a chunk named by that path.
void installLuaModuleLoader(lua_State* state);

} // namespace eng
