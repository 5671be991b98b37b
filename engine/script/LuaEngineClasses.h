#pragma once

// How the engine's classes and tables are described for the binding kit:
// all live in the "eng" table, their script types carry the "eng." prefix and
// their binding functions are named lua_eng_<Class>_<function>.

#include <string>

#include "engine/script/LuaBindingKit.h"

namespace eng {

inline constexpr char kEngineBindingPrefix[] = "lua_eng_";
inline constexpr char kEngineModule[] = "eng";

// eng.<name>, pushed as "eng.<name>", inheriting from base ("" for none).
template <typename T> ClassBinding<T> engineClass(const char* name, const char* base) {
    ClassBinding<T> binding(name);
    binding.scriptType(std::string(kEngineModule) + "." + name)
        .prefix(kEngineBindingPrefix)
        .inModule(kEngineModule);
    if (*base) binding.base(base);
    return binding;
}

// eng.<name>, a plain table of functions.
inline ModuleBinding engineTable(const char* name) {
    ModuleBinding table(name);
    table.prefix(kEngineBindingPrefix).inModule(kEngineModule);
    return table;
}

} // namespace eng
