#pragma once

// The binding kit: script bindings of native classes produced from one
// declarative description per class instead of written out by hand.
//
//   static const eng::BindingClass binding =
//       eng::ClassBinding<CMsg>("CMsg")
//           .prefix("lua_mobrel_")
//           .base("eng.Ref")
//           .doc("One game message.")
//           .function<&CMsg::CreateMsgByType>("CreateMsgByType", "an empty message")
//           .function<&CMsg::GetMode>("GetMode", "byte 2")
//           .build();
//
// A function's shape follows from its native type: a member function is an
// object function, a plain or static function a class function, and every
// function of a ModuleBinding a module function.
//   object function   slot 1 must be an object of the class's script type,
//                     else the script error "#ferror in function '<binding>'."
//                     plus the type-check details; a null native object is
//                     "invalid 'cobj' in function '<binding>'"
//   class function    slot 1 must be the class table (same error text)
//   new               no arguments; creates and pushes an object
//   module function   a plain function of a module table, no slot-1 check
// The arguments after slot 1 are matched against the overloads by count, in
// the order given; the first overload with that count that converts them
// runs. A value that no overload of that count converts gives no call, no
// error and no result.
// A count no overload takes writes one engine log line, e.g. for an object
// function "%s has wrong number of arguments: %d, was expecting %d \n".
// <binding> is the prefix, the class and the function: lua_mobrel_CMsg_WriteInt.
//
// A class with strict arguments instead raises "#ferror in function
// '<binding>'." with the details for a count no overload takes or a value
// that does not convert, as hand-written bindings that test every slot do.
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
// of results, or unreadArgumentResult(i) when argument i (from 0) does not
// convert.
struct BindingOverload {
    int argumentCount;
    int (*invoke)(lua_State* state, void* self, int firstArgument);
    // The script type of argument i (from 0), for strict errors.
    const char* (*argumentType)(int position);
    // "(integer, integer) -> boolean", for the reference.
    std::string (*describe)();
};

constexpr int unreadArgumentResult(int position) { return -1 - position; }
constexpr int unreadArgumentPosition(int result) { return -1 - result; }

struct BindingFunction {
    std::string name;
    BindingShape shape;
    std::vector<BindingOverload> overloads;
    // The count named by the wrong-count line: the required arguments of the
    // last native overload (those with a default value not counted).
    int expectedCount;
    std::string doc;
};

// A registered class or module as the kit and the reference read it. Made
// with ClassBinding or ModuleBinding.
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
    bool strictArguments = false;
    // Error messages name the function alone ("setFunction") instead of
    // prefix, class and function.
    bool plainBindingNames = false;

    // The name scripts write: "CMsg", "eng.Ref".
    std::string qualifiedName() const {
        return moduleName.empty() ? globalName : moduleName + "." + globalName;
    }
    // The name a function's messages carry.
    std::string bindingName(const BindingFunction& function) const {
        return plainBindingNames ? function.name : bindingPrefix + globalName + "_" + function.name;
    }
};

// Off by default: an argument that does not convert then writes one engine
// log line naming the binding, the argument's slot and the types expected
// and given ("[qvr]lua_mobrel_CMsg_WriteInt: argument #2 is string, integer
// expected; not called"), so a script writer sees why nothing happened. A
// strict class raises its error instead, as always.
void setBindingArgumentReports(bool on);

// Registers the classes, in order, each in its module below the global table
// (opening the binding layer first if needed) and records their type
// associations. The classes must stay alive and unchanged for the life of
// the state.
//
// Objects travel as the address of their own class, so the bases whose
// functions a class inherits must start at the same address (the engine
// base comes first).
void registerBindingClasses(lua_State* state, const std::vector<const BindingClass*>& classes);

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

template <auto Function>
constexpr bool isMember = !std::is_void_v<typename FunctionTraits<decltype(Function)>::Self>;

// The position (from 0) of the first argument that does not convert, or -1.
template <typename... A, size_t... I>
int firstUnreadArgument([[maybe_unused]] lua_State* state, [[maybe_unused]] int firstArgument,
                        [[maybe_unused]] std::tuple<typename LuaValueOf<A>::Stored...>& values,
                        std::index_sequence<I...>) {
    int unread = -1;
    (void)((LuaValueOf<A>::read(state, firstArgument + static_cast<int>(I), std::get<I>(values)) ||
            (unread = static_cast<int>(I), false)) &&
           ...);
    return unread;
}

template <typename R> int pushResult(lua_State* state, R&& result) {
    LuaValueOf<R>::push(state, std::forward<R>(result));
    return 1;
}

// The arguments scripts pass: all of the function's, or all but the first
// for a plain function that takes the object first.
template <typename Arguments, bool TakesSelf> struct ScriptArguments { using Type = Arguments; };
template <typename First, typename... Rest>
struct ScriptArguments<std::tuple<First, Rest...>, true> {
    using Type = std::tuple<Rest...>;
};

template <typename Owner, auto Function, bool TakesSelf, typename... A>
int invokeWith(lua_State* state, void* self, int firstArgument, std::tuple<A...>*) {
    using Traits = FunctionTraits<decltype(Function)>;
    std::tuple<typename LuaValueOf<A>::Stored...> values;
    int unread =
        firstUnreadArgument<A...>(state, firstArgument, values, std::index_sequence_for<A...>{});
    if (unread >= 0) return unreadArgumentResult(unread);
    auto call = [&](auto&... arguments) -> decltype(auto) {
        if constexpr (TakesSelf)
            return Function(static_cast<Owner*>(self), arguments...);
        else if constexpr (std::is_void_v<typename Traits::Self>)
            return Function(arguments...);
        else
            return (static_cast<Owner*>(self)->*Function)(arguments...);
    };
    if constexpr (std::is_void_v<typename Traits::Result>) {
        std::apply(call, values);
        return 0;
    } else {
        return pushResult<typename Traits::Result>(state, std::apply(call, values));
    }
}

template <typename... A> const char* argumentTypeOf(int position, std::tuple<A...>*) {
    const char* names[] = {LuaValueOf<A>::luaName()..., ""};
    return position >= 0 && position < static_cast<int>(sizeof...(A)) ? names[position] : "";
}

template <typename... A> std::string describeWith(std::tuple<A...>* arguments) {
    std::string text = "(";
    for (size_t i = 0; i < sizeof...(A); ++i)
        text += (i ? ", " : "") + std::string(argumentTypeOf(static_cast<int>(i), arguments));
    return text + ")";
}

template <typename R> std::string describeResult() {
    if constexpr (std::is_void_v<R>)
        return "";
    else
        return std::string(" -> ") + LuaValueOf<R>::luaName();
}

// The overload that runs Function: a member function of Owner (or of a base
// it starts with) on the object, a plain function that takes the object
// first (TakesSelf), or a plain function.
template <typename Owner, auto Function, bool TakesSelf = false> BindingOverload overload() {
    using Traits = FunctionTraits<decltype(Function)>;
    using Arguments = typename ScriptArguments<typename Traits::Arguments, TakesSelf>::Type;
    return {static_cast<int>(std::tuple_size_v<Arguments>),
            [](lua_State* state, void* self, int firstArgument) {
                return invokeWith<Owner, Function, TakesSelf>(state, self, firstArgument,
                                                              static_cast<Arguments*>(nullptr));
            },
            [](int position) { return argumentTypeOf(position, static_cast<Arguments*>(nullptr)); },
            [] {
                return describeWith(static_cast<Arguments*>(nullptr)) +
                       describeResult<typename Traits::Result>();
            }};
}

template <typename Owner, auto... Functions>
BindingFunction makeFunction(const char* name, BindingShape shape, const char* doc) {
    std::vector<BindingOverload> overloads = {overload<Owner, Functions>()...};
    return {name, shape, overloads, overloads.back().argumentCount, doc};
}

// A plain function whose first parameter is a pointer to Owner or to a base
// of it: it stands for an object function.
template <typename Owner, auto Function> constexpr bool takesSelf() {
    using Traits = FunctionTraits<decltype(Function)>;
    using Arguments = typename Traits::Arguments;
    if constexpr (!std::is_void_v<typename Traits::Self> || std::tuple_size_v<Arguments> == 0) {
        return false;
    } else {
        using First = std::tuple_element_t<0, Arguments>;
        return std::is_pointer_v<First> &&
               std::is_base_of_v<std::remove_cv_t<std::remove_pointer_t<First>>, Owner>;
    }
}

template <typename Owner, auto... Functions>
BindingFunction makeObjectFunction(const char* name, const char* doc) {
    std::vector<BindingOverload> overloads = {
        overload<Owner, Functions, takesSelf<Owner, Functions>()>()...};
    return {name, BindingShape::Object, overloads, overloads.back().argumentCount, doc};
}

// The `new` of class T: an engine object is created, autoreleased and pushed
// tracked; a plain object is pushed owned by the script.
template <typename T> BindingFunction makeNew(const char* doc) {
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
                           [](int) { return ""; },
                           [] { return std::string("() -> ") + LuaValue<T*>::luaName(); }};
    return {"new", BindingShape::New, {create}, 0, doc};
}

// The collector of script-owned plain objects of type T.
template <typename T> int deleteCollector(lua_State* state) {
    delete static_cast<T*>(tolua_tousertype(state, 1, nullptr));
    return 0;
}

// A parameter as scripts pass it to a nilTexts function: a text may be nil.
template <typename T> struct NilTextParameter {
    using Type = T;
    static T unwrap(T value) { return value; }
};
template <> struct NilTextParameter<const char*> {
    using Type = TextOrNil;
    static const char* unwrap(TextOrNil value) { return value.text; }
};

template <auto Function, typename Signature = decltype(Function)> struct NilTexts;
template <auto Function, typename R, typename... A> struct NilTexts<Function, R (*)(A...)> {
    static R call(typename NilTextParameter<A>::Type... arguments) {
        return Function(NilTextParameter<A>::unwrap(arguments)...);
    }
};

// What ClassBinding and ModuleBinding share: the description being built.
template <typename Builder> class BindingBuilder {
public:
    // The first part of every binding name, e.g. "lua_mobrel_".
    Builder& prefix(std::string bindingPrefix) {
        m_class.bindingPrefix = std::move(bindingPrefix);
        return self();
    }
    // The module table the class or module lives in ("eng"); the global
    // table by default.
    Builder& inModule(std::string moduleName) {
        m_class.moduleName = std::move(moduleName);
        return self();
    }
    Builder& doc(std::string text) {
        m_class.doc = std::move(text);
        return self();
    }
    // Every slot checked: a wrong count or a value that does not convert
    // raises the binding error.
    Builder& strictArguments() {
        m_class.strictArguments = true;
        return self();
    }
    // Error messages name the function alone ("setFunction").
    Builder& plainBindingNames() {
        m_class.plainBindingNames = true;
        return self();
    }
    // Builder::function<Functions...>, for a native function whose last
    // overload has default arguments: the wrong-count line names its
    // requiredCount.
    template <auto... Functions>
    Builder& functionWithDefaults(const char* name, int requiredCount, const char* doc) {
        self().template function<Functions...>(name, doc);
        m_class.functions.back().expectedCount = requiredCount;
        return self();
    }
    BindingClass build() const { return m_class; }

protected:
    explicit BindingBuilder(std::string globalName) { m_class.globalName = std::move(globalName); }
    Builder& self() { return static_cast<Builder&>(*this); }

    BindingClass m_class;
};

} // namespace binding_detail

// The plain or static Function with its const char* parameters taking a
// script's nil as a null text (instead of skipping the call), for the
// functions whose null text means something:
//   .function<eng::nilTexts<&CCrossPlatform::WriteLuaLog>>("WriteLuaLog", "...")
template <auto Function> constexpr auto nilTexts = &binding_detail::NilTexts<Function>::call;

// The description of a bound native class T.
template <typename T> class ClassBinding : public binding_detail::BindingBuilder<ClassBinding<T>> {
    using Base = binding_detail::BindingBuilder<ClassBinding<T>>;
    using Base::m_class;

public:
    // Scripts find the class table under globalName; objects are pushed
    // under the same script type unless scriptType() says otherwise.
    explicit ClassBinding(std::string globalName) : Base(std::move(globalName)) {
        m_class.scriptType = m_class.globalName;
        m_class.nativeType = &typeid(T);
    }

    ClassBinding& scriptType(std::string type) {
        m_class.scriptType = std::move(type);
        return *this;
    }
    // The script type whose functions the class inherits.
    ClassBinding& base(std::string baseType) {
        m_class.baseType = std::move(baseType);
        return *this;
    }
    // A function whose overloads are Functions..., in order: all member
    // functions (an object function) or all plain ones (a class function).
    // The wrong-count line names the argument count of the last one.
    template <auto... Functions> ClassBinding& function(const char* name, const char* doc) {
        constexpr bool members = (binding_detail::isMember<Functions> && ...);
        static_assert(members || !(binding_detail::isMember<Functions> || ...),
                      "one function's overloads are all member functions or all plain ones");
        m_class.functions.push_back(binding_detail::makeFunction<T, Functions...>(
            name, members ? BindingShape::Object : BindingShape::Class, doc));
        return *this;
    }
    // An object function whose overloads may also be plain functions that
    // take the object first (`void setColorRGB(Sprite* self, int r, int g,
    // int b)`), for what a script needs beside the class's own methods.
    template <auto... Functions> ClassBinding& objectFunction(const char* name, const char* doc) {
        static_assert(
            ((binding_detail::isMember<Functions> || binding_detail::takesSelf<T, Functions>()) &&
             ...),
            "an object function's overloads are members or take the object first");
        m_class.functions.push_back(binding_detail::makeObjectFunction<T, Functions...>(name, doc));
        return *this;
    }
    // `new`: an engine object is created, autoreleased and tracked; a plain
    // one is owned by the script and deleted by the garbage collector.
    ClassBinding& constructor(const char* doc) {
        m_class.functions.push_back(binding_detail::makeNew<T>(doc));
        if constexpr (!std::is_base_of_v<Ref, T>)
            m_class.collector = &binding_detail::deleteCollector<T>;
        return *this;
    }
};

// The description of a module: a plain table of functions.
class ModuleBinding : public binding_detail::BindingBuilder<ModuleBinding> {
public:
    explicit ModuleBinding(std::string name) : BindingBuilder(std::move(name)) {
        m_class.isModule = true;
    }

    template <auto... Functions> ModuleBinding& function(const char* name, const char* doc) {
        static_assert(!(binding_detail::isMember<Functions> || ...),
                      "module functions are plain functions");
        m_class.functions.push_back(
            binding_detail::makeFunction<void, Functions...>(name, BindingShape::Module, doc));
        return *this;
    }
};

} // namespace eng
