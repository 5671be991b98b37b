#pragma once

#include <string>
#include <vector>

namespace eng {

struct BindingClass;

// The Lua API reference (Markdown) and LuaLS annotation stubs of the given
// registered tables, in their order: generated from the tables themselves,
// so they list exactly what scripts get.
std::string luaApiReference(const std::string& title,
                            const std::vector<const BindingClass*>& classes);
std::string luaLsStubs(const std::vector<const BindingClass*>& classes);

} // namespace eng
