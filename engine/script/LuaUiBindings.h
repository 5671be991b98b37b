#pragma once

#include <vector>

struct lua_State;

namespace eng {

struct BindingClass;

// The engine's widgets as scripts see them, in the "eng" table (the nine-part
// sprite, the scroll view, the table view and its cell). Part of engineBindingClasses().
const std::vector<const BindingClass*>& uiBindingClasses();
// The table view's handler kinds on eng.TableView (NUMBER_OF_CELLS and so on),
// once the classes are registered.
void installTableViewScriptConstants(lua_State* state);

} // namespace eng
