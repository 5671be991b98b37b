#pragma once

#include <string>

struct lua_State;

namespace eng {

class Data;

// The module name as a relative file path: one trailing ".lua" removed,
// every "." made a "/", ".lua" appended (a.b and a/b both give a/b.lua).
std::string luaModulePath(const std::string& moduleName);

// Compiles the bytes of module moduleName, read from path, as a chunk named
// by the path and pushes it (returns 1); on a compile error pushes the
// message "error loading module <name> from file <path> :\n\t<error>" instead
// (returns -1). Raises no Lua error itself.
int compileModuleChunk(lua_State* state, const char* moduleName, const std::string& path,
                       const Data& bytes);

// Installs the searcher that require() tries right after preloaded modules:
// it resolves the module path through the file search paths and compiles the
// file as a chunk named by that path.
void installLuaModuleLoader(lua_State* state);

} // namespace eng
