#include "engine/script/LuaEngineClasses.h"

#include <lua.hpp>

namespace eng {

void setEngineClassConstants(lua_State* state, const char* className,
                             const EngineConstant* constants, size_t count) {
    lua_getglobal(state, kEngineModule);
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, className);
        if (lua_istable(state, -1)) {
            // Raw: the class table's own assignment hook would take them for
            // class fields.
            for (size_t i = 0; i < count; ++i) {
                lua_pushstring(state, constants[i].name);
                lua_pushinteger(state, constants[i].value);
                lua_rawset(state, -3);
            }
        }
        lua_pop(state, 1);
    }
    lua_pop(state, 1);
}

} // namespace eng
