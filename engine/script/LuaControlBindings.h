#pragma once

#include <vector>

struct lua_State;

namespace eng {

struct BindingClass;

// The controls as scripts see them, in the "eng" table: eng.Control,
// eng.ControlButton, eng.ControlSlider. Part of engineBindingClasses().
const std::vector<const BindingClass*>& controlBindingClasses();

// Puts the state and event constants on eng.Control (after the classes are
// registered) and lets controls run the script handlers registered on them.
void installControlScriptEvents(lua_State* state);

} // namespace eng
