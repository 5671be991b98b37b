#pragma once

#include <vector>

struct lua_State;

namespace eng {

struct BindingClass;

// The engine's script library, made with the binding kit (see
// engineBindingClasses() and the generated reference for the full list):
//   eng.dispatchCustomEvent(name)           raise the named custom event
//   eng.getWritablePath()                   the writable directory, ending in "/"
//   eng.scheduleScriptFunc(fn, interval, paused) -> id
//                                           fn(dt) every interval seconds (0:
//                                           every frame) until unscheduled
//   eng.unscheduleScriptEntry(id)
//   eng.UserDefault.get<Type>ForKey(key [, default]), set<Type>ForKey(key, value)
//                                           stored settings: Bool, Integer,
//                                           Float, Double, String
//   eng.Ref                                 the engine's base object:
//                                           retain, release, getReferenceCount
void registerEngineExtensions(lua_State* state);

// Functions of "eng" written by hand against the script engine:
//   eng.assert(condition, message) an engine assertion from a script: when
//                                  condition is false or nil the failure is
//                                  recorded and a script error is raised
void registerEngineManualBindings(lua_State* state);

// Opens both on the engine's Lua state, as the application's launch does:
// the extensions, then the manual bindings when "_G" is a table.
void openEngineScriptLibraries();

// The engine's binding tables, in registration order.
const std::vector<const BindingClass*>& engineBindingClasses();

} // namespace eng
