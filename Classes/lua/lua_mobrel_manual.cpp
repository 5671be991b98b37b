#include "Classes/lua/lua_mobrel_manual.h"

#include <lua.hpp>
#include <tolua++.h>

#include "Classes/CallFunManager.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaHandlerRegistry.h"

namespace {

const char kClass[] = "CallFunManager";

// Slot 1 the class table, slot 2 a value that passes isArgument, nothing
// after; otherwise the function's own script error.
bool checkCall(lua_State* state, bool (*isArgument)(lua_State*, int, tolua_Error*),
               const char* errorText) {
    tolua_Error details;
    if (tolua_isusertable(state, 1, kClass, 0, &details) && isArgument(state, 2, &details) &&
        tolua_isnoobj(state, 3, &details))
        return true;
    tolua_error(state, errorText, &details);
    return false;
}

bool isFunction(lua_State* state, int index, tolua_Error* details) {
    if (lua_isfunction(state, index)) return true;
    details->index = index;
    details->array = 0;
    details->type = "function";
    return false;
}

bool isNumber(lua_State* state, int index, tolua_Error* details) {
    return tolua_isnumber(state, index, 0, details) != 0;
}

int setFunction(lua_State* state) {
    if (!checkCall(state, isFunction, "#ferror in function 'setFunction'.")) return 0;
    int handler = eng::LuaHandlerRegistry::store(state, 2);
    lua_pushnumber(state, CallFunManager::setFunction(handler));
    return 1;
}

int getFunction(lua_State* state) {
    if (!checkCall(state, isNumber, "#ferror in function 'getFunction'.")) return 0;
    lua_pushnumber(state, CallFunManager::getFunction(static_cast<int>(lua_tonumber(state, 2))));
    return 1;
}

int getIndex(lua_State* state) {
    if (!checkCall(state, isNumber, "#ferror in function 'getIndex'.")) return 0;
    lua_pushnumber(state, CallFunManager::getIndex(static_cast<int>(lua_tonumber(state, 2))));
    return 1;
}

std::string describeSetFunction() { return "(function) -> integer"; }
std::string describeLookup() { return "(integer) -> integer"; }

} // namespace

int tolua_lua_mobrel_manual_open(lua_State* state) {
    tolua_open(state);
    tolua_usertype(state, kClass);
    tolua_module(state, nullptr, 0);
    tolua_beginmodule(state, nullptr);
    tolua_cclass(state, kClass, kClass, "", nullptr);
    tolua_beginmodule(state, kClass);
    tolua_function(state, "setFunction", setFunction);
    tolua_function(state, "getFunction", getFunction);
    tolua_function(state, "getIndex", getIndex);
    tolua_endmodule(state);
    tolua_endmodule(state);
    return 1;
}

int luaopen_lua_mobrel_manual(lua_State* state) {
    tolua_lua_mobrel_manual_open(state);
    return 0;
}

const eng::BindingClass& callFunManagerReference() {
    using eng::BindingShape;
    static const eng::BindingClass reference{
        kClass,
        kClass,
        "",
        "",
        nullptr,
        nullptr,
        {{"setFunction",
          BindingShape::Class,
          {{1, nullptr, describeSetFunction}},
          1,
          "store a callback function; returns its index for native widgets (1, 2, ...)"},
         {"getFunction",
          BindingShape::Class,
          {{1, nullptr, describeLookup}},
          1,
          "the script handler id of an index, 0 if none"},
         {"getIndex",
          BindingShape::Class,
          {{1, nullptr, describeLookup}},
          1,
          "the index of a script handler id, 0 if none"}},
        "Callback functions handed to native code as small indices. Wrong arguments raise "
        "\"#ferror in function '<name>'.\".",
        false,
        ""};
    return reference;
}
