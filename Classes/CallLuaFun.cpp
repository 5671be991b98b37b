#include "Classes/CallLuaFun.h"

#include <cstdio>
#include <cstring>
#include <lua.hpp>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaObjectPush.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaStackCheck.h"
#include "engine/script/LuaTypeRegistry.h"
#include "engine/script/ScriptErrorCount.h"

namespace {

lua_State* EngineLuaState() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

void PushText(lua_State* state, const char* text) {
    if (text)
        lua_pushstring(state, text);
    else
        lua_pushnil(state);
}

void PushField(lua_State* state, const LuaTableField& field) {
    if (const std::string* text = std::get_if<std::string>(&field))
        lua_pushlstring(state, text->data(), text->size());
    else if (const bool* flag = std::get_if<bool>(&field))
        lua_pushboolean(state, *flag);
    else if (const int64_t* number = std::get_if<int64_t>(&field))
        lua_pushnumber(state, static_cast<lua_Number>(*number));
    else
        lua_pushnumber(state, static_cast<lua_Number>(std::get<uint64_t>(field)));
}

// The truncated integer, wrapped to 32 bits like a C cast of a 64-bit value;
// values no integer can hold (NaN, huge) give 0 rather than undefined behaviour.
int32_t NumberToInt32(lua_Number number) {
    if (!(number > -9.2e18 && number < 9.2e18)) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(number)));
}

LuaWord FloatBits(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return static_cast<LuaWord>(bits);
}

LuaWord ReadTop(lua_State* state, LuaFunReturnType type) {
    switch (type) {
    case LUA_RET_NUMBER:
        return FloatBits(static_cast<float>(lua_tonumber(state, -1)));
    case LUA_RET_BOOLEAN:
        return lua_toboolean(state, -1);
    case LUA_RET_USERDATA:
        return reinterpret_cast<LuaWord>(lua_touserdata(state, -1));
    case LUA_RET_INTEGER:
        return NumberToInt32(lua_tonumber(state, -1));
    case LUA_RET_LENGTH:
        return static_cast<LuaWord>(lua_objlen(state, -1));
    case LUA_RET_CFUNCTION:
        return reinterpret_cast<LuaWord>(lua_tocfunction(state, -1));
    case LUA_RET_THREAD:
        return reinterpret_cast<LuaWord>(lua_tothread(state, -1));
    case LUA_RET_POINTER:
        return reinterpret_cast<LuaWord>(lua_topointer(state, -1));
    case LUA_RET_STRING: {
        if (!lua_isstring(state, -1)) return 0; // neither a string nor a number: no string
        size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        return reinterpret_cast<LuaWord>(new std::string(text, length));
    }
    case LUA_RET_NONE:
        break;
    }
    return 1;
}

// The word of a failed call: the asked kind's neutral value instead of
// whatever the error message would convert to.
LuaWord NeutralWord(LuaFunReturnType type) { return type == LUA_RET_NONE ? 1 : 0; }

// The stack the call starts from. Called from native code with no script
// running, stale values are dropped first (the stack is left empty). Called
// from inside a binding, the slots belong to the running function, whose
// arguments may still be in use (a text argument dropped here could be
// collected during the call), so they are kept.
int CallBase(lua_State* state) {
    int top = lua_gettop(state);
    lua_Debug running;
    if (top == 0 || lua_getstack(state, 0, &running)) return top;
    lua_settop(state, 0);
    return 0;
}

// The message a missing or uncallable global gives, naming it.
std::string NotAFunction(lua_State* state, const char* name) {
    return std::string("attempt to call global '") + name + "' (a " + luaL_typename(state, -1) +
           " value)";
}

// "error running function:<message>", then the script's traceback on the
// lines below it (the traceback handler put it behind the message).
void ReportFailure(const std::string& error) {
    const std::string kTraceback = "\nstack traceback:";
    size_t traceback = error.find(kTraceback);
    printf("error running function:%s\n", error.substr(0, traceback).c_str());
    if (traceback != std::string::npos) printf("%s\n", error.c_str() + traceback + 1);
    eng::countScriptError();
}

std::string ErrorText(lua_State* state) {
    const char* message = lua_tostring(state, -1);
    return message ? message : "(error object is not a string)";
}

// Why the call of the global failed: the error on top of the stack, or,
// when the global is no function, that (looked at only once a call failed,
// so that a call that runs pays nothing for it).
std::string FailureText(lua_State* state, const char* name) {
    lua_getglobal(state, name);
    bool callable = lua_isfunction(state, -1);
    std::string text = callable ? "" : NotAFunction(state, name);
    lua_pop(state, 1);
    return callable ? ErrorText(state) : text;
}

// Looks the global up, lets pushArguments push the arguments (it returns
// their count, or -1 when they do not fit on the stack) and runs the call in
// protected mode, with the traceback handler below the function.
template <typename PushArguments>
LuaWord CallGlobal(const std::string& name, LuaFunReturnType type, PushArguments pushArguments) {
    eng::LuaStack* stack = eng::LuaEngine::getInstance()->getLuaStack();
    lua_State* state = stack->getLuaState();
    int base = CallBase(state);
    stack->pushTracebackHandler();
    lua_getglobal(state, name.c_str());
    int argumentCount = pushArguments(state);
    LuaWord word = NeutralWord(type);
    if (argumentCount < 0)
        ReportFailure("too many arguments");
    else if (lua_pcall(state, argumentCount, type == LUA_RET_NONE ? 0 : 1, base + 1) == 0)
        word = type == LUA_RET_NONE ? 1 : ReadTop(state, type); // the settop below takes it
    else
        ReportFailure(FailureText(state, name.c_str()));
    lua_settop(state, base);
    eng::checkLuaStackTop(state, base, name.c_str());
    return word;
}

// "[qvr]Call lua fun:<name><suffix>", written without printf: one per call.
void LogCall(const std::string& name, std::string_view suffix = {}) {
    eng::LogLine().add("[qvr]Call lua fun:").add(name).add(suffix).write();
}

int NoArguments(lua_State*) { return 0; }

// Pushes the handler's function behind the traceback handler and lets
// pushArguments push the arguments (returning their count); runs it and puts
// the stack back to where it was.
template <typename PushArguments> bool CallHandler(int handler, PushArguments pushArguments) {
    eng::LuaStack* stack = eng::LuaEngine::getInstance()->getLuaStack();
    lua_State* state = stack->getLuaState();
    int top = lua_gettop(state);
    stack->pushTracebackHandler();
    bool ran = false;
    if (!eng::LuaHandlerRegistry::push(state, handler)) {
        // nothing stored under the id: nothing to run
    } else if (int count = pushArguments(state); count < 0) {
        ReportFailure("too many arguments");
    } else if (lua_pcall(state, count, 0, top + 1) == 0) {
        ran = true;
    } else {
        ReportFailure(ErrorText(state));
    }
    lua_settop(state, top);
    eng::checkLuaStackTop(state, top, "script handler");
    return ran;
}

} // namespace

LuaWord GetReturnValue(LuaFunReturnType type) {
    if (type == LUA_RET_NONE) return 1;
    lua_State* state = EngineLuaState();
    LuaWord word = ReadTop(state, type);
    lua_pop(state, 1);
    return word;
}

float LuaWordToFloat(LuaWord word) {
    uint32_t bits = static_cast<uint32_t>(word);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type) {
    LogCall(name);
    return CallGlobal(name, type, NoArguments);
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, bool flag, const char* text) {
    LogCall(name);
    return CallGlobal(name, type, [&](lua_State* state) {
        lua_pushboolean(state, flag);
        PushText(state, text);
        return 2;
    });
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, std::vector<std::string> texts) {
    LogCall(name, "(string array)");
    eng::LogLine().add("[qvr] arrlen size ").add(static_cast<int>(texts.size())).write();
    return CallGlobal(name, type, [&](lua_State* state) {
        if (!lua_checkstack(state, static_cast<int>(texts.size()))) return -1;
        for (const std::string& text : texts)
            lua_pushlstring(state, text.data(), text.size());
        return static_cast<int>(texts.size());
    });
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, const char* text) {
    LogCall(name);
    return CallGlobal(name, type, [&](lua_State* state) {
        PushText(state, text);
        return 1;
    });
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, const char* first, const char* second,
                   const char* third) {
    LogCall(name);
    return CallGlobal(name, type, [&](lua_State* state) {
        PushText(state, first);
        PushText(state, second);
        PushText(state, third);
        return 3;
    });
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, const char* first, const char* second) {
    eng::LogLine().add("[qvr] call lua fun vsss").write();
    LogCall(name);
    return CallGlobal(name, type, [&](lua_State* state) {
        PushText(state, first);
        PushText(state, second);
        return 2;
    });
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, int value) {
    eng::LogLine().add("[qvr]Call lua fun:").add(name).add('(').add(value).add(')').write();
    return CallGlobal(name, type, [&](lua_State* state) {
        lua_pushinteger(state, value);
        return 1;
    });
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, int first, int second) {
    eng::LogLine()
        .add("[qvr]Call lua fun:")
        .add(name)
        .add('(')
        .add(first)
        .add(',')
        .add(second)
        .add(')')
        .write();
    return CallGlobal(name, type, [&](lua_State* state) {
        lua_pushinteger(state, first);
        lua_pushinteger(state, second);
        return 2;
    });
}

LuaWord CallLuaFun(std::string name, LuaFunReturnType type, int first, int second, void* object,
                   const char* typeName) {
    return CallGlobal(name, type, [&](lua_State* state) {
        lua_pushinteger(state, first);
        lua_pushinteger(state, second);
        eng::LuaEngine::getInstance()->getLuaStack()->pushObject(object, typeName);
        return 3;
    });
}

LuaWord CallLuaFunWithTable(std::string name, LuaFunReturnType type, const LuaTableFields& fields) {
    LogCall(name, "(table)");
    return CallGlobal(name, type, [&](lua_State* state) {
        lua_createtable(state, 0, static_cast<int>(fields.size()));
        for (const auto& [key, field] : fields) {
            lua_pushlstring(state, key.data(), key.size());
            PushField(state, field);
            lua_rawset(state, -3);
        }
        return 1;
    });
}

LuaCallOutcome CallLuaFunUnlogged(const char* name, std::initializer_list<int> arguments) {
    eng::LuaStack* stack = eng::LuaEngine::getInstance()->getLuaStack();
    lua_State* state = stack->getLuaState();
    int top = lua_gettop(state);
    LuaCallOutcome outcome;
    stack->pushTracebackHandler();
    lua_getglobal(state, name);
    int count = static_cast<int>(arguments.size());
    if (count > LUA_MINSTACK - 2 && !lua_checkstack(state, count)) {
        outcome.error = "too many arguments";
    } else {
        for (int argument : arguments)
            lua_pushinteger(state, argument);
        outcome.ran = lua_pcall(state, count, 1, top + 1) == 0;
        if (!outcome.ran) outcome.error = FailureText(state, name);
    }
    if (!outcome.ran) eng::countScriptError();
    lua_settop(state, top);
    eng::checkLuaStackTop(state, top, name);
    return outcome;
}

bool CallLuaHandler(int handler, std::initializer_list<int> arguments) {
    return CallHandler(handler, [&](lua_State* state) {
        int count = static_cast<int>(arguments.size());
        if (!lua_checkstack(state, count)) return -1;
        for (int argument : arguments)
            lua_pushinteger(state, argument);
        return count;
    });
}

bool CallLuaHandlerWithObject(int handler, eng::Ref* object, const char* fallbackType) {
    return CallHandler(handler, [&](lua_State* state) {
        const char* type = object ? eng::LuaTypeRegistry::scriptTypeOf(typeid(*object)) : nullptr;
        // Bound classes start with their engine base, so the object's address
        // is that of its own class.
        eng::pushTrackedObject(state, object, object, type ? type : fallbackType);
        return 1;
    });
}

int CopyLuaHandler(int handler) {
    lua_State* state = EngineLuaState();
    if (!eng::LuaHandlerRegistry::push(state, handler)) return 0;
    int copy = eng::LuaHandlerRegistry::store(state, -1);
    lua_pop(state, 1);
    return copy;
}

void ReleaseLuaHandler(int handler) {
    eng::LuaEngine* engine = eng::LuaEngine::existingInstance();
    if (engine && handler > 0)
        eng::LuaHandlerRegistry::remove(engine->getLuaStack()->getLuaState(), handler);
}
