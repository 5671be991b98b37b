#pragma once

// The binding kit: script bindings of native classes produced from one
// declarative table per class instead of written out by hand.
//
// Every binding function has one of four shapes:
//   object function   slot 1 must be an object of the class's script type,
//                     else the script error "#ferror in function '<binding>'."
//                     plus the type-check details; a null native object is
//                     "invalid 'cobj' in function '<binding>'"
//   class function    slot 1 must be the class table (same error text)
//   new               no arguments; creates and pushes an object
//   module function   a plain function of a module table, no slot-1 check
// The arguments after slot 1 are matched against the overloads by count, in
// table order; the first overload with that count converts them and runs.
// A value that does not convert gives no call, no error and no result. A
// count no overload takes writes one engine log line, e.g. for an object
// function "%s has wrong number of arguments: %d, was expecting %d \n".
// <binding> is the prefix, the class and the function: lua_mobrel_CMsg_WriteInt.
//
// Script errors are raised before any native value with a destructor exists.

#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/script/LuaValue.h"

namespace eng {

enum class BindingShape { Object, Class, New, Module };

// One native way to run a function: it takes argumentCount arguments from
// slot firstArgument on (2 after a self or class table, 1 for a module
// function). invoke converts them, calls and pushes; it returns the number
// of results, or -1 when an argument does not convert.
struct BindingOverload {
    int argumentCount;
    int (*invoke)(lua_State* state, void* self, int firstArgument);
    // "(integer, integer) -> boolean", for the reference.
    std::string (*describe)();
};

struct BindingFunction {
    std::string name;
    BindingShape shape;
    std::vector<BindingOverload> overloads;
    // The count named by the wrong-count line: the required arguments of the
    // last native overload (those with a default value not counted).
    int expectedCount;
    std::string doc;
};

struct BindingClass {
    std::string globalName;                     // where scripts find the class table
    std::string scriptType;                     // the type objects are pushed as
    std::string baseType;                       // inherited script type, "" for none
    std::string bindingPrefix;                  // "lua_mobrel_" or "lua_eng_"
    const std::type_info* nativeType = nullptr; // null for a module
    lua_CFunction collector = nullptr;          // deletes script-owned objects
    std::vector<BindingFunction> functions;
    std::string doc;
    bool isModule = false;  // a plain table of module functions
    std::string moduleName; // the module table it lives in; "" = the global table

    // The name scripts write: "CMsg", "eng.Ref".
    std::string qualifiedName() const {
        return moduleName.empty() ? globalName : moduleName + "." + globalName;
    }
};

// Registers the class in its module (the global module must be open with
// tolua_beginmodule(state, nullptr)) and records its type associations. The
// class must stay alive and unchanged for the life of the state.
//
// Objects travel as the address of their own class, so the bases whose
// functions a class inherits must start at the same address (the engine
// base comes first).
void registerBindingClass(lua_State* state, const BindingClass& bindingClass);

// --- building overloads from native functions -------------------------------

namespace binding_detail {

template <typename T> struct FunctionTraits;
template <typename R, typename C, typename... A> struct FunctionTraits<R (C::*)(A...)> {
    using Result = R;
    using Self = C;
    using Arguments = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {};
template <typename R, typename... A> struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Self = void;
    using Arguments = std::tuple<A...>;
};

template <typename... A, size_t... I>
bool readArguments([[maybe_unused]] lua_State* state, [[maybe_unused]] int firstArgument,
                   [[maybe_unused]] std::tuple<typename LuaValueOf<A>::Stored...>& values,
                   std::index_sequence<I...>) {
    return (LuaValueOf<A>::read(state, firstArgument + static_cast<int>(I), std::get<I>(values)) &&
            ...);
}

template <typename R> int pushResult(lua_State* state, R&& result) {
    LuaValueOf<R>::push(state, std::forward<R>(result));
    return 1;
}

template <auto Function, typename... A>
int invokeWith(lua_State* state, void* self, int firstArgument, std::tuple<A...>*) {
    using Traits = FunctionTraits<decltype(Function)>;
    std::tuple<typename LuaValueOf<A>::Stored...> values;
    if (!readArguments<A...>(state, firstArgument, values, std::index_sequence_for<A...>{}))
        return -1;
    auto call = [&](auto&... arguments) -> decltype(auto) {
        if constexpr (std::is_void_v<typename Traits::Self>)
            return Function(arguments...);
        else
            return (static_cast<typename Traits::Self*>(self)->*Function)(arguments...);
    };
    if constexpr (std::is_void_v<typename Traits::Result>) {
        std::apply(call, values);
        return 0;
    } else {
        return pushResult<typename Traits::Result>(state, std::apply(call, values));
    }
}

template <typename... A> std::string describeWith(std::tuple<A...>*) {
    std::string text = "(";
    const char* names[] = {LuaValueOf<A>::luaName()..., ""};
    for (size_t i = 0; i < sizeof...(A); ++i)
        text += (i ? ", " : "") + std::string(names[i]);
    return text + ")";
}

template <typename R> std::string describeResult() {
    if constexpr (std::is_void_v<R>)
        return "";
    else
        return std::string(" -> ") + LuaValueOf<R>::luaName();
}

} // namespace binding_detail

// The overload that runs Function: a member function (object functions) or a
// plain function (class and module functions), arguments read from slot 2 on.
template <auto Function> BindingOverload overload() {
    using Traits = binding_detail::FunctionTraits<decltype(Function)>;
    using Arguments = typename Traits::Arguments;
    return {static_cast<int>(std::tuple_size_v<Arguments>),
            [](lua_State* state, void* self, int firstArgument) {
                return binding_detail::invokeWith<Function>(state, self, firstArgument,
                                                            static_cast<Arguments*>(nullptr));
            },
            [] {
                return binding_detail::describeWith(static_cast<Arguments*>(nullptr)) +
                       binding_detail::describeResult<typename Traits::Result>();
            }};
}

// A function of the given shape whose overloads are Functions..., in order;
// the wrong-count line names the argument count of the last one.
template <auto... Functions>
BindingFunction function(const char* name, BindingShape shape, const char* doc) {
    std::vector<BindingOverload> overloads = {overload<Functions>()...};
    return {name, shape, overloads, overloads.back().argumentCount, doc};
}

// The same, for a native function whose last overload has default
// arguments: the wrong-count line names its requiredCount.
template <auto... Functions>
BindingFunction functionWithDefaults(const char* name, BindingShape shape, int requiredCount,
                                     const char* doc) {
    BindingFunction result = function<Functions...>(name, shape, doc);
    result.expectedCount = requiredCount;
    return result;
}

// The `new` of class T: an engine object is created, autoreleased and pushed
// tracked; a plain object is pushed owned by the script (BindingClass::collector
// must then be deleteCollector<T>).
template <typename T> BindingFunction newFunction(const char* doc) {
    BindingOverload create{0,
                           [](lua_State* state, void*, int) {
                               const char* type = LuaTypeRegistry::scriptTypeOf(typeid(T));
                               if constexpr (std::is_base_of_v<Ref, T>) {
                                   T* object = new T();
                                   object->autorelease();
                                   pushTrackedObject(state, object, object, type);
                               } else {
                                   pushOwnedObject(state, new T(), type);
                               }
                               return 1;
                           },
                           [] { return std::string("() -> ") + LuaValue<T*>::luaName(); }};
    return {"new", BindingShape::New, {create}, 0, doc};
}

// The collector of script-owned plain objects of type T.
template <typename T> int deleteCollector(lua_State* state) {
    delete static_cast<T*>(tolua_tousertype(state, 1, nullptr));
    return 0;
}

} // namespace eng
