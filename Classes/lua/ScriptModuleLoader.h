#pragma once

// The game's searcher for require(): it takes the place of the engine's plain
// searcher (right after preloaded modules). A module name becomes a relative
// path (a.b and a/b.lua both give a/b.lua), the Java side names the file to
// load (a downloaded copy replaces the packaged one), and packed files are
// unpacked before they are compiled as a chunk named by the path.

struct lua_State;

// Installs the searcher in package.loaders of state. Main thread only.
void installScriptModuleLoader(lua_State* state);
