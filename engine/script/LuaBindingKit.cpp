#include "engine/script/LuaBindingKit.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/Log.h"
#include "engine/script/LuaStackCheck.h"

namespace eng {

namespace {

bool g_reportUnreadArguments = false;

const BindingClass* upvalueClass(lua_State* state) {
    return static_cast<const BindingClass*>(lua_touserdata(state, lua_upvalueindex(1)));
}

const BindingFunction* upvalueFunction(lua_State* state) {
    return static_cast<const BindingFunction*>(lua_touserdata(state, lua_upvalueindex(2)));
}

// Raises the script error (does not return). tolua turns a "#f" message into
// "<text>" followed by the type-check details. The binding name is upvalue 3.
void raiseBindingError(lua_State* state, const char* format, tolua_Error* details) {
    char message[512];
    snprintf(message, sizeof message, format, lua_tostring(state, lua_upvalueindex(3)));
    tolua_error(state, message, details);
}

// Slot 1 is exactly the class's table, or an object of exactly its type (the
// class table is the type's metatable, kept as upvalue 4): the common case,
// decided without tolua's lookups by name.
bool isExactlyOwnType(lua_State* state, BindingShape shape) {
    const int classTable = lua_upvalueindex(4);
    if (shape != BindingShape::Object) return lua_rawequal(state, 1, classTable) != 0;
    if (!lua_isuserdata(state, 1) || !lua_getmetatable(state, 1)) return false;
    bool same = lua_rawequal(state, -1, classTable) != 0;
    lua_pop(state, 1);
    return same;
}

// The native object of slot 1, after the checks of the function's shape
// (derived types go through tolua's full check).
void* checkedSelf(lua_State* state, const BindingClass& owner, const BindingFunction& function) {
    if (function.shape == BindingShape::Module) return nullptr;
    tolua_Error details;
    const char* type = owner.scriptType.c_str();
    bool matches =
        isExactlyOwnType(state, function.shape) ||
        (function.shape == BindingShape::Object ? tolua_isusertype(state, 1, type, 0, &details)
                                                : tolua_isusertable(state, 1, type, 0, &details));
    if (!matches) {
        raiseBindingError(state, "#ferror in function '%s'.", &details);
        return nullptr;
    }
    if (function.shape != BindingShape::Object) return nullptr;
    // A tolua object is a userdata block holding the object's address.
    void* self = *static_cast<void**>(lua_touserdata(state, 1));
    if (!self) raiseBindingError(state, "invalid 'cobj' in function '%s'", nullptr);
    return self;
}

void logWrongCount(const BindingClass& owner, const BindingFunction& function, int argc) {
    if (function.shape == BindingShape::Class)
        log("%s has wrong number of arguments: %d, was expecting %d\n ", function.name.c_str(),
            argc, function.expectedCount);
    else if (function.shape == BindingShape::New)
        log("%s has wrong number of arguments: %d, was expecting %d \n", owner.globalName.c_str(),
            argc, 0);
    else
        log("%s has wrong number of arguments: %d, was expecting %d \n", function.name.c_str(),
            argc, function.expectedCount);
}

// A strict class's answer to arguments that do not fit its one form: the
// binding error naming the first slot that is wrong, as tolua's checks of
// each slot in turn would ("argument #3 is 'number'; '[no object]' expected").
void raiseArgumentError(lua_State* state, const BindingOverload& form, int firstArgument,
                        int position) {
    tolua_Error details;
    details.index = firstArgument + position;
    details.array = 0;
    details.type = position < form.argumentCount ? form.argumentType(position) : "[no object]";
    raiseBindingError(state, "#ferror in function '%s'.", &details);
}

// What running the overloads that take argc arguments gave: the results of
// the first that converted them all, or the first that took argc and did not
// convert (null when none takes argc) with the position it could not read.
struct OverloadRun {
    int results = 0;
    const BindingOverload* unread = nullptr;
    int unreadPosition = 0;
    bool ran = false;
};

// Overloads of one count are tried in the order given, so one function can
// take (Sprite, Sprite) or (file, file): a value that does not convert moves
// on to the next; conversions only read, so a refused overload leaves no trace.
OverloadRun runFirstConverting(lua_State* state, const BindingFunction& function, void* self,
                               int firstArgument, int argc) {
    OverloadRun run;
    for (const BindingOverload& candidate : function.overloads) {
        if (candidate.argumentCount != argc) continue;
        int results = candidate.invoke(state, self, firstArgument);
        if (results >= 0) {
            run.results = results;
            run.ran = true;
            return run;
        }
        if (!run.unread) {
            run.unread = &candidate;
            run.unreadPosition = unreadArgumentPosition(results);
        }
    }
    return run;
}

// The strict form: a count some overload takes, each argument converting.
int dispatchStrict(lua_State* state, const BindingFunction& function, void* self, int firstArgument,
                   int argc) {
    OverloadRun run = runFirstConverting(state, function, self, firstArgument, argc);
    if (run.ran) return run.results;
    if (run.unread) raiseArgumentError(state, *run.unread, firstArgument, run.unreadPosition);
    const BindingOverload& form = function.overloads.back();
    raiseArgumentError(state, form, firstArgument, std::min(argc, form.argumentCount));
    return 0;
}

// "string", "number", or the script type of an object.
std::string givenType(lua_State* state, int slot) {
    if (lua_type(state, slot) != LUA_TUSERDATA) return luaL_typename(state, slot);
    std::string type = tolua_typename(state, slot);
    lua_pop(state, 1);
    return type;
}

void reportUnreadArgument(lua_State* state, const BindingOverload& form, int firstArgument,
                          int position) {
    int slot = firstArgument + position;
    std::string given = givenType(state, slot);
    LogLine()
        .add("[qvr]")
        .add(lua_tostring(state, lua_upvalueindex(3)))
        .add(": argument #")
        .add(slot)
        .add(" is ")
        .add(given)
        .add(", ")
        .add(form.argumentType(position))
        .add(" expected; not called")
        .write();
}

int dispatchByCount(lua_State* state, const BindingClass& owner, const BindingFunction& function,
                    void* self, int firstArgument, int argc) {
    OverloadRun run = runFirstConverting(state, function, self, firstArgument, argc);
    if (run.ran) return run.results;
    if (!run.unread)
        logWrongCount(owner, function, argc);
    else if (g_reportUnreadArguments)
        reportUnreadArgument(state, *run.unread, firstArgument, run.unreadPosition);
    return 0;
}

int dispatchBinding(lua_State* state) {
    const BindingClass& owner = *upvalueClass(state);
    const BindingFunction& function = *upvalueFunction(state);
    void* self = checkedSelf(state, owner, function);
    int firstArgument = function.shape == BindingShape::Module ? 1 : 2;
    int top = lua_gettop(state);
    int argc = top - (firstArgument - 1);
    int results = owner.strictArguments
                      ? dispatchStrict(state, function, self, firstArgument, argc)
                      : dispatchByCount(state, owner, function, self, firstArgument, argc);
    checkLuaStackTop(state, top + results, lua_tostring(state, lua_upvalueindex(3)));
    return results;
}

void registerFunctions(lua_State* state, const BindingClass& owner) {
    for (const BindingFunction& function : owner.functions) {
        std::string bindingName = owner.bindingName(function);
        lua_pushstring(state, function.name.c_str());
        lua_pushlightuserdata(state, const_cast<BindingClass*>(&owner));
        lua_pushlightuserdata(state, const_cast<BindingFunction*>(&function));
        lua_pushstring(state, bindingName.c_str());
        luaL_getmetatable(state, owner.scriptType.c_str());
        lua_pushcclosure(state, dispatchBinding, 4);
        lua_rawset(state, -3);
    }
}

// One class in its module, the global module open.
void registerBindingClass(lua_State* state, const BindingClass& bindingClass) {
    if (!bindingClass.moduleName.empty()) {
        tolua_module(state, bindingClass.moduleName.c_str(), 0);
        tolua_beginmodule(state, bindingClass.moduleName.c_str());
    }
    const char* name = bindingClass.globalName.c_str();
    if (bindingClass.isModule) {
        tolua_module(state, name, 0);
    } else {
        tolua_usertype(state, bindingClass.scriptType.c_str());
        // A base that no registration defines still needs a type to map to;
        // it is empty, so nothing is inherited.
        if (!bindingClass.baseType.empty()) tolua_usertype(state, bindingClass.baseType.c_str());
        tolua_cclass(state, name, bindingClass.scriptType.c_str(), bindingClass.baseType.c_str(),
                     bindingClass.collector);
        if (bindingClass.nativeType)
            LuaTypeRegistry::add(*bindingClass.nativeType, bindingClass.globalName,
                                 bindingClass.scriptType);
    }
    tolua_beginmodule(state, name);
    registerFunctions(state, bindingClass);
    tolua_endmodule(state);
    if (!bindingClass.moduleName.empty()) tolua_endmodule(state);
}

} // namespace

void setBindingArgumentReports(bool on) { g_reportUnreadArguments = on; }

void registerBindingClasses(lua_State* state, const std::vector<const BindingClass*>& classes) {
    tolua_open(state);
    tolua_module(state, nullptr, 0);
    tolua_beginmodule(state, nullptr);
    for (const BindingClass* bindingClass : classes)
        registerBindingClass(state, *bindingClass);
    tolua_endmodule(state);
}

} // namespace eng
