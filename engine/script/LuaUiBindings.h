#pragma once

#include <vector>

namespace eng {

struct BindingClass;

// The engine's widgets as scripts see them, in the "eng" table (the nine-part
// sprite, the scroll view, the table view and its cell). Part of engineBindingClasses().
const std::vector<const BindingClass*>& uiBindingClasses();

} // namespace eng
