#pragma once

// How the engine's classes and tables are described for the binding kit:
// all live in the "eng" table, their script types carry the "eng." prefix and
// their binding functions are named lua_eng_<Class>_<function>.

#include <cstddef>
#include <string>

#include "engine/script/LuaBindingKit.h"

struct lua_State;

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

// A named integer a class offers scripts (eng.Control.EVENT_TOUCH_DOWN).
struct EngineConstant {
    const char* name;
    int value;
};

// Sets the constants on the registered class table eng.<className>; nothing
// when it is not registered.
void setEngineClassConstants(lua_State* state, const char* className,
                             const EngineConstant* constants, size_t count);
template <size_t N>
void setEngineClassConstants(lua_State* state, const char* className,
                             const EngineConstant (&constants)[N]) {
    setEngineClassConstants(state, className, constants, N);
}

} // namespace eng
