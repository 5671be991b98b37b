#include "engine/script/LuaObjectPush.h"

#include <lua.hpp>
#include <tolua++.h>

#include "engine/base/Ref.h"

namespace eng {

namespace {

const char kTrackedTable[] = "eng.tracked";
lua_State* g_trackingState = nullptr;

// registry[kTrackedTable]: engine object → its userdata, weak-valued so that
// tracking never keeps a handle alive.
void pushTrackedTable(lua_State* state) {
    lua_getfield(state, LUA_REGISTRYINDEX, kTrackedTable);
    if (lua_istable(state, -1)) return;
    lua_pop(state, 1);
    lua_newtable(state);
    lua_newtable(state);
    lua_pushliteral(state, "v");
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
    lua_pushvalue(state, -1);
    lua_setfield(state, LUA_REGISTRYINDEX, kTrackedTable);
}

// tolua reuses the userdata of an address through its "tolua_ubox" table
// (the type's own, or the global one); the entry must go with the object,
// or a new object at the same address would get the emptied handle.
void forgetBoxedAddress(lua_State* state, int userdataIndex, void* address) {
    if (!lua_getmetatable(state, userdataIndex)) return;
    lua_pushliteral(state, "tolua_ubox");
    lua_rawget(state, -2);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_pushliteral(state, "tolua_ubox");
        lua_rawget(state, LUA_REGISTRYINDEX);
    }
    if (lua_istable(state, -1)) {
        lua_pushlightuserdata(state, address);
        lua_pushnil(state);
        lua_rawset(state, -3);
    }
    lua_pop(state, 2);
}

void forgetScriptObject(Ref* object) {
    lua_State* state = g_trackingState;
    if (!state) return;
    pushTrackedTable(state);
    lua_pushlightuserdata(state, object);
    lua_rawget(state, -2);
    if (lua_isuserdata(state, -1)) {
        void** handle = static_cast<void**>(lua_touserdata(state, -1));
        void* address = *handle;
        *handle = nullptr;
        forgetBoxedAddress(state, lua_gettop(state), address);
    }
    lua_pop(state, 1);
    lua_pushlightuserdata(state, object);
    lua_pushnil(state);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

} // namespace

void pushTrackedObject(lua_State* state, void* address, Ref* object, const char* scriptType) {
    if (!object || !scriptType) {
        lua_pushnil(state);
        return;
    }
    tolua_pushusertype(state, address, scriptType);
    object->markScriptTracked();
    pushTrackedTable(state);
    lua_pushlightuserdata(state, object);
    lua_pushvalue(state, -3);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

void pushOwnedObject(lua_State* state, void* object, const char* scriptType) {
    if (!object || !scriptType) {
        lua_pushnil(state);
        return;
    }
    tolua_pushusertype_and_takeownership(state, object, scriptType);
}

void beginObjectTracking(lua_State* state) {
    g_trackingState = state;
    Ref::setScriptObjectReleaser(forgetScriptObject);
}

void endObjectTracking(lua_State* state) {
    if (g_trackingState != state) return;
    g_trackingState = nullptr;
    Ref::setScriptObjectReleaser(nullptr);
}

} // namespace eng
