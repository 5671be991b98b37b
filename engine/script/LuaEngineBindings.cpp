#include "engine/script/LuaEngineBindings.h"

#include <lua.hpp>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/script/LuaEngine.h"

namespace eng {

namespace {

int dispatchCustomEvent(lua_State* state) {
    const char* name = luaL_checkstring(state, 1);
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
    return 0;
}

int getWritablePath(lua_State* state) {
    lua_pushstring(state, FileUtils::getInstance()->getWritablePath().c_str());
    return 1;
}

int scriptAssert(lua_State* state) {
    if (lua_toboolean(state, 1)) return 0;
    LuaEngine::getInstance()->handleAssert(luaL_optstring(state, 2, "assertion failed!"));
    return 0;
}

void registerInEngineTable(lua_State* state, const luaL_Reg* functions) {
    lua_getglobal(state, "eng");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushvalue(state, -1);
        lua_setglobal(state, "eng");
    }
    for (const luaL_Reg* function = functions; function->name; ++function) {
        lua_pushcfunction(state, function->func);
        lua_setfield(state, -2, function->name);
    }
    lua_pop(state, 1);
}

} // namespace

void registerEngineExtensions(lua_State* state) {
    static const luaL_Reg kFunctions[] = {{"dispatchCustomEvent", dispatchCustomEvent},
                                          {"getWritablePath", getWritablePath},
                                          {nullptr, nullptr}};
    registerInEngineTable(state, kFunctions);
}

void registerEngineManualBindings(lua_State* state) {
    static const luaL_Reg kFunctions[] = {{"assert", scriptAssert}, {nullptr, nullptr}};
    registerInEngineTable(state, kFunctions);
}

} // namespace eng
