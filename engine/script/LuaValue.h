#pragma once

// The value converters of the binding layer: how a native parameter is read
// from a script value and how a native result is pushed.
//
//   integers (any width)  number, truncated
//   float, double         number
//   bool                  boolean (nil reads as false)
//   const char*, string   string (a number converts to its text)
//   T* of a bound class   an object of T's script type, or nil for null
//
// A value that does not convert makes read() false; the binding then calls
// nothing. Pushing a null text or object pushes nil.

#include <cstdint>
#include <lua.hpp>
#include <string>
#include <tolua++.h>
#include <type_traits>

#include "engine/base/Ref.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaObjectPush.h"
#include "engine/script/LuaTypeRegistry.h"

namespace eng {

template <typename T, typename Enable = void> struct LuaValue;

template <typename T>
struct LuaValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    using Stored = T;
    static bool read(lua_State* state, int index, Stored& out) {
        if (lua_type(state, index) != LUA_TNUMBER) return false;
        lua_Number number = lua_tonumber(state, index);
        // Out of the range of a 64-bit integer: no sensible truncation.
        if (!(number > -9.2e18 && number < 1.8e19)) return false;
        out = number < 0 ? static_cast<T>(static_cast<int64_t>(number))
                         : static_cast<T>(static_cast<uint64_t>(number));
        return true;
    }
    static void push(lua_State* state, T value) {
        lua_pushnumber(state, static_cast<lua_Number>(value));
    }
    static const char* luaName() { return "integer"; }
};

template <typename T> struct LuaValue<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    using Stored = T;
    static bool read(lua_State* state, int index, Stored& out) {
        if (lua_type(state, index) != LUA_TNUMBER) return false;
        out = static_cast<T>(lua_tonumber(state, index));
        return true;
    }
    static void push(lua_State* state, T value) {
        lua_pushnumber(state, static_cast<lua_Number>(value));
    }
    static const char* luaName() { return "number"; }
};

template <> struct LuaValue<bool> {
    using Stored = bool;
    static bool read(lua_State* state, int index, Stored& out) {
        if (!lua_isboolean(state, index) && !lua_isnil(state, index)) return false;
        out = lua_toboolean(state, index) != 0;
        return true;
    }
    static void push(lua_State* state, bool value) { lua_pushboolean(state, value); }
    static const char* luaName() { return "boolean"; }
};

// The text stays valid while its value is on the stack, i.e. for the call.
template <> struct LuaValue<const char*> {
    using Stored = const char*;
    static bool read(lua_State* state, int index, Stored& out) {
        if (!lua_isstring(state, index)) return false;
        out = lua_tostring(state, index);
        return true;
    }
    static void push(lua_State* state, const char* value) {
        if (value)
            lua_pushstring(state, value);
        else
            lua_pushnil(state);
    }
    static const char* luaName() { return "string"; }
};

template <> struct LuaValue<std::string> {
    using Stored = std::string;
    static bool read(lua_State* state, int index, Stored& out) {
        if (!lua_isstring(state, index)) return false;
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        out.assign(text, length);
        return true;
    }
    static void push(lua_State* state, const std::string& value) {
        lua_pushlstring(state, value.data(), value.size());
    }
    static const char* luaName() { return "string"; }
};

template <typename T> struct LuaValue<T*, std::enable_if_t<std::is_class_v<T>>> {
    using Stored = T*;
    static bool read(lua_State* state, int index, Stored& out) {
        if (lua_isnil(state, index)) {
            out = nullptr;
            return true;
        }
        const char* type = LuaTypeRegistry::scriptTypeOf(typeid(T));
        tolua_Error error;
        if (!type || !tolua_isusertype(state, index, type, 0, &error)) return false;
        out = static_cast<T*>(tolua_tousertype(state, index, nullptr));
        return true;
    }
    // The script type follows the object's dynamic type when it is registered.
    static void push(lua_State* state, T* value) {
        if (!value) {
            lua_pushnil(state);
            return;
        }
        const char* type = dynamicScriptType(value);
        if constexpr (std::is_base_of_v<Ref, T>)
            pushTrackedObject(state, const_cast<std::remove_const_t<T>*>(value),
                              const_cast<Ref*>(static_cast<const Ref*>(value)), type);
        else
            tolua_pushusertype(state, value, type);
    }
    static const char* luaName() {
        const char* type = LuaTypeRegistry::scriptTypeOf(typeid(T));
        return type ? type : "userdata";
    }

private:
    static const char* dynamicScriptType(T* value) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (const char* type = LuaTypeRegistry::scriptTypeOf(typeid(*value))) return type;
        }
        return LuaTypeRegistry::scriptTypeOf(typeid(T));
    }
};

// A Lua function handed to native code: stored in the script-handler
// registry when read; handler is its id.
struct LuaFunction {
    int handler = 0;
};

template <> struct LuaValue<LuaFunction> {
    using Stored = LuaFunction;
    static bool read(lua_State* state, int index, Stored& out) {
        if (!lua_isfunction(state, index)) return false;
        out.handler = LuaHandlerRegistry::store(state, index);
        return true;
    }
    static const char* luaName() { return "function"; }
};

// Parameters are read by their plain type: const T& and T read alike.
template <typename T> using LuaValueOf = LuaValue<std::remove_cv_t<std::remove_reference_t<T>>>;

} // namespace eng
