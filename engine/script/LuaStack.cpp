/*
 * Owns a Lua state and runs script code on it from native code. Callers push arguments, then
 * execute a function; it consumes them together with the function and hands back one int.
 * Functions, registered handlers, strings and modules all end up in protectedCall, so a script
 * error is logged with a traceback and counted instead of propagating. Each failure path returns
 * 0, which a caller can't tell from a script that returned 0 or false.
 */
#include "engine/script/LuaStack.h"

#include <lua.hpp>
#include <tolua++.h>

#include "engine/base/Log.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaModuleLoader.h"
#include "engine/script/LuaObjectPush.h"
#include "engine/script/LuaStackCheck.h"
#include "engine/script/ScriptErrorCount.h"

namespace eng {

namespace {

int addTraceback(lua_State* state) {
    const char* message = lua_tostring(state, 1);
    // Level 1 starts the trace at the function that raised the error, leaving out this handler.
    luaL_traceback(state, state, message ? message : "(error object is not a string)", 1);
    return 1;
}

// "[LUA ERROR] <message and traceback>", one script error more.
void reportError(const char* message) {
    log("[LUA ERROR] %s", message ? message : "(error object is not a string)");
    countScriptError();
}

int firstResultAsInt(lua_State* state) {
    // lua_isnumber also accepts numeric strings, so "12" gives 12; true gives 1, and nil or a
    // table gives 0.
    if (lua_isnumber(state, -1)) return static_cast<int>(lua_tointeger(state, -1));
    if (lua_isboolean(state, -1)) return lua_toboolean(state, -1);
    return 0;
}

} // namespace

LuaStack::LuaStack() : m_state(luaL_newstate()) {
    luaL_openlibs(m_state);
    tolua_open(m_state);
    installLuaModuleLoader(m_state);
    beginObjectTracking(m_state);
    // Kept in the registry, the handler survives clean(), which empties the stack.
    lua_pushcfunction(m_state, addTraceback);
    m_tracebackRef = luaL_ref(m_state, LUA_REGISTRYINDEX);
}

LuaStack::~LuaStack() {
    // Must come before lua_close, while the state is still valid.
    endObjectTracking(m_state);
    lua_close(m_state);
}

void LuaStack::clean() { lua_settop(m_state, 0); }

void LuaStack::pushInt(int value) { lua_pushinteger(m_state, value); }

void LuaStack::pushFloat(float value) { lua_pushnumber(m_state, value); }

void LuaStack::pushBoolean(bool value) { lua_pushboolean(m_state, value); }

void LuaStack::pushString(const char* text) {
    if (text)
        lua_pushstring(m_state, text);
    else
        lua_pushnil(m_state);
}

void LuaStack::pushString(const char* bytes, size_t length) {
    lua_pushlstring(m_state, bytes, length);
}

void LuaStack::pushNil() { lua_pushnil(m_state); }

// Null and unregistered types still push one value, nil, so the caller's argument count stays
// right.
void LuaStack::pushObject(void* object, const char* typeName) {
    if (object && isRegisteredType(typeName))
        tolua_pushusertype(m_state, object, typeName);
    else
        lua_pushnil(m_state);
}

// tolua keeps a metatable per registered type under its name; pushing an
// object of a type without one would crash inside tolua.
bool LuaStack::isRegisteredType(const char* typeName) {
    if (!typeName) return false;
    luaL_getmetatable(m_state, typeName);
    bool registered = lua_istable(m_state, -1);
    lua_pop(m_state, 1);
    if (!registered) log("[LUA ERROR] cannot push an object of the unregistered type %s", typeName);
    return registered;
}

void LuaStack::pushTracebackHandler() { lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_tracebackRef); }

// The handler has to sit below the function: with 2 arguments and top 5, the function moves from 3
// to 4 and the handler takes 3. Removing it leaves the results, or one error message, starting at
// 3.
bool LuaStack::protectedCall(int numArgs, int numResults) {
    int functionIndex = lua_gettop(m_state) - numArgs;
    pushTracebackHandler();
    lua_insert(m_state, functionIndex);
    bool ran = lua_pcall(m_state, numArgs, numResults, functionIndex) == 0;
    lua_remove(m_state, functionIndex);
    return ran;
}

int LuaStack::executeFunction(int numArgs) {
    int functionIndex = lua_gettop(m_state) - numArgs;
    if (!lua_isfunction(m_state, functionIndex)) {
        log("[LUA ERROR] value at stack [%d] is not a function", functionIndex);
        countScriptError();
        lua_pop(m_state, numArgs + 1);
        return 0;
    }
    int result = 0;
    if (protectedCall(numArgs, 1))
        result = firstResultAsInt(m_state);
    else
        reportError(lua_tostring(m_state, -1));
    lua_pop(m_state, 1); // the result or the error
    checkLuaStackTop(m_state, functionIndex - 1, "LuaStack::executeFunction");
    return result;
}

int LuaStack::executeFunctionByHandler(int handler, int numArgs) {
    if (!LuaHandlerRegistry::push(m_state, handler)) {
        lua_pop(m_state, numArgs);
        return 0;
    }
    // Moves the function beneath its arguments, as executeFunction expects; with 2 arguments it
    // goes to -3.
    lua_insert(m_state, -(numArgs + 1));
    return executeFunction(numArgs);
}

int LuaStack::executeString(const char* code) {
    if (luaL_loadstring(m_state, code) != 0) {
        // A syntax error is reported without a traceback, since nothing has run yet.
        reportError(lua_tostring(m_state, -1));
        lua_pop(m_state, 1);
        return 0;
    }
    return executeFunction(0);
}

int LuaStack::executeScriptFile(const char* moduleName) {
    int top = lua_gettop(m_state);
    lua_getglobal(m_state, "require");
    lua_pushstring(m_state, moduleName);
    // Asks for no results, so the module's own return value is dropped and 1 means only that it
    // loaded.
    bool loaded = protectedCall(1, 0);
    if (!loaded) {
        reportError(lua_tostring(m_state, -1));
        lua_pop(m_state, 1);
    }
    checkLuaStackTop(m_state, top, moduleName);
    return loaded ? 1 : 0;
}

} // namespace eng
