#pragma once

struct lua_State;

namespace eng {

// The engine's script library, the global table "eng":
//   eng.dispatchCustomEvent(name)  raise the named custom event
//   eng.getWritablePath()          the writable directory, ending in "/"
void registerEngineExtensions(lua_State* state);

// Functions of "eng" written by hand against the script engine:
//   eng.assert(condition, message) an engine assertion from a script: when
//                                  condition is false or nil the failure is
//                                  recorded and a script error is raised
void registerEngineManualBindings(lua_State* state);

} // namespace eng
