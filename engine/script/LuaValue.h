#pragma once

// The value converters of the binding layer: how a native parameter is read
// from a script value and how a native result is pushed.
//
//   integers (any width)  number, truncated
//   enumerations          their number
//   float, double         number
//   bool                  boolean (nil reads as false)
//   const char*, string   string (a number converts to its text); a string
//                         keeps its zero bytes
//   TextOrNil             string, or nil for a null text
//   T* of a bound class   an object of T's script type, or nil for null
//   Vec2, Size, Rect      table {x, y}, {width, height}, {x, y, width, height}
//   Color3B, Color4B      table {r, g, b} and {r, g, b, a}, 0 to 255
//   std::vector<T*>       array table of objects of T's script type
//
// A value that does not convert makes read() false; the binding then calls
// nothing. Pushing a null text or object pushes nil.

#include <cstdint>
#include <iterator>
#include <lua.hpp>
#include <string>
#include <tolua++.h>
#include <type_traits>

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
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

// Enumerations travel as their numbers; scripts see the codes.
template <typename T> struct LuaValue<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Stored = T;
    using Number = std::underlying_type_t<T>;
    static bool read(lua_State* state, int index, Stored& out) {
        Number number;
        if (!LuaValue<Number>::read(state, index, number)) return false;
        out = static_cast<T>(number);
        return true;
    }
    static void push(lua_State* state, T value) {
        LuaValue<Number>::push(state, static_cast<Number>(value));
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

// A text parameter that scripts may leave nil: the native function then gets
// null, for the functions whose null text means something (a default, or
// "nothing to write").
struct TextOrNil {
    const char* text = nullptr;
};

template <> struct LuaValue<TextOrNil> {
    using Stored = TextOrNil;
    static bool read(lua_State* state, int index, Stored& out) {
        if (lua_isnil(state, index)) {
            out.text = nullptr;
            return true;
        }
        return LuaValue<const char*>::read(state, index, out.text);
    }
    static const char* luaName() { return "string?"; }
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

namespace value_detail {

// Reads the number fields of the table at index into out, in order; false
// when the value is not a table or a field is not a number.
template <size_t N>
bool readNumberFields(lua_State* state, int index, const char* const (&names)[N], float (&out)[N]) {
    if (!lua_istable(state, index)) return false;
    for (size_t i = 0; i < N; ++i) {
        lua_getfield(state, index, names[i]);
        bool number = lua_type(state, -1) == LUA_TNUMBER;
        out[i] = number ? static_cast<float>(lua_tonumber(state, -1)) : 0;
        lua_pop(state, 1);
        if (!number) return false;
    }
    return true;
}

template <size_t N>
void pushNumberFields(lua_State* state, const char* const (&names)[N], const float (&values)[N]) {
    lua_createtable(state, 0, N);
    for (size_t i = 0; i < N; ++i) {
        lua_pushnumber(state, values[i]);
        lua_setfield(state, -2, names[i]);
    }
}

inline uint8_t colorChannel(float value) {
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

} // namespace value_detail

// Fixed tables: the field names of each shape, read and pushed through an
// array of floats.
template <typename T, typename Fields> struct LuaTableValue {
    using Stored = T;
    static constexpr size_t kCount = std::size(Fields::kFields);
    static bool read(lua_State* state, int index, Stored& out) {
        float fields[kCount];
        if (!value_detail::readNumberFields(state, index, Fields::kFields, fields)) return false;
        out = Fields::fromFields(fields);
        return true;
    }
    static void push(lua_State* state, const T& value) {
        float fields[kCount];
        Fields::toFields(value, fields);
        value_detail::pushNumberFields(state, Fields::kFields, fields);
    }
    static const char* luaName() { return Fields::kLuaName; }
};

struct Vec2Fields {
    static constexpr const char* kFields[] = {"x", "y"};
    static constexpr const char* kLuaName = "Vec2";
    static Vec2 fromFields(const float (&f)[2]) { return {f[0], f[1]}; }
    static void toFields(Vec2 v, float (&f)[2]) { f[0] = v.x, f[1] = v.y; }
};
struct SizeFields {
    static constexpr const char* kFields[] = {"width", "height"};
    static constexpr const char* kLuaName = "Size";
    static Size fromFields(const float (&f)[2]) { return {f[0], f[1]}; }
    static void toFields(Size v, float (&f)[2]) { f[0] = v.width, f[1] = v.height; }
};
struct RectFields {
    static constexpr const char* kFields[] = {"x", "y", "width", "height"};
    static constexpr const char* kLuaName = "Rect";
    static Rect fromFields(const float (&f)[4]) { return Rect(f[0], f[1], f[2], f[3]); }
    static void toFields(const Rect& v, float (&f)[4]) {
        f[0] = v.origin.x, f[1] = v.origin.y, f[2] = v.size.width, f[3] = v.size.height;
    }
};
struct Color3BFields {
    static constexpr const char* kFields[] = {"r", "g", "b"};
    static constexpr const char* kLuaName = "Color3B";
    static Color3B fromFields(const float (&f)[3]) {
        using value_detail::colorChannel;
        return {colorChannel(f[0]), colorChannel(f[1]), colorChannel(f[2])};
    }
    static void toFields(Color3B v, float (&f)[3]) { f[0] = v.r, f[1] = v.g, f[2] = v.b; }
};
struct Color4BFields {
    static constexpr const char* kFields[] = {"r", "g", "b", "a"};
    static constexpr const char* kLuaName = "Color4B";
    static Color4B fromFields(const float (&f)[4]) {
        using value_detail::colorChannel;
        return {colorChannel(f[0]), colorChannel(f[1]), colorChannel(f[2]), colorChannel(f[3])};
    }
    static void toFields(Color4B v, float (&f)[4]) {
        f[0] = v.r, f[1] = v.g, f[2] = v.b, f[3] = v.a;
    }
};

template <> struct LuaValue<Vec2> : LuaTableValue<Vec2, Vec2Fields> {};
template <> struct LuaValue<Size> : LuaTableValue<Size, SizeFields> {};
template <> struct LuaValue<Rect> : LuaTableValue<Rect, RectFields> {};
template <> struct LuaValue<Color3B> : LuaTableValue<Color3B, Color3BFields> {};
template <> struct LuaValue<Color4B> : LuaTableValue<Color4B, Color4BFields> {};

// A Lua function handed to native code: stored in the script-handler
// registry; handler is its id.
struct LuaFunction {
    int handler = 0;
};

// A function argument that was read but not yet stored. It goes into the
// registry only when the call is made (the conversion to LuaFunction), so a
// call refused for a later argument, or an overload tried and passed over,
// leaves no registry entry behind that nobody would release.
struct PendingLuaFunction {
    lua_State* state = nullptr;
    int index = 0;
    operator LuaFunction() const { return LuaFunction{LuaHandlerRegistry::store(state, index)}; }
};

template <> struct LuaValue<LuaFunction> {
    using Stored = PendingLuaFunction;
    static bool read(lua_State* state, int index, Stored& out) {
        if (!lua_isfunction(state, index)) return false;
        out.state = state;
        out.index = index > 0 ? index : lua_gettop(state) + index + 1;
        return true;
    }
    static const char* luaName() { return "function"; }
};

// An array table (1, 2, ... up to the first nil) of values that each read as
// T: objects of T's script type, texts, ... A slot that does not read (a null
// or foreign object, a table where a text belongs) makes the whole value
// unreadable.
template <typename T> struct LuaValue<std::vector<T>> {
    using Stored = std::vector<T>;
    static bool read(lua_State* state, int index, Stored& out) {
        if (!lua_istable(state, index)) return false;
        out.clear();
        int absolute = index > 0 ? index : lua_gettop(state) + index + 1;
        for (int i = 1;; ++i) {
            lua_rawgeti(state, absolute, i);
            if (lua_isnil(state, -1)) {
                lua_pop(state, 1);
                return true;
            }
            T value{};
            bool read = LuaValue<T>::read(state, lua_gettop(state), value) && present(value);
            lua_pop(state, 1);
            if (!read) return false;
            out.push_back(std::move(value));
        }
    }
    static void push(lua_State* state, const Stored& values) {
        lua_createtable(state, static_cast<int>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            LuaValue<T>::push(state, values[i]);
            lua_rawseti(state, -2, static_cast<int>(i + 1));
        }
    }
    static const char* luaName() {
        static const std::string name = std::string(LuaValue<T>::luaName()) + "[]";
        return name.c_str();
    }

private:
    template <typename V> static bool present(const V&) { return true; }
    template <typename V> static bool present(V* object) { return object != nullptr; }
};

// Parameters are read by their plain type: const T& and T read alike.
template <typename T> using LuaValueOf = LuaValue<std::remove_cv_t<std::remove_reference_t<T>>>;

} // namespace eng
