#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// How the result of a called Lua function is read back.
enum LuaFunReturnType {
    LUA_RET_NUMBER = 0,    // the number narrowed to a float; the word holds its bits
    LUA_RET_BOOLEAN = 1,   // Lua truth: 1 or 0
    LUA_RET_USERDATA = 2,  // the userdata block address
    LUA_RET_INTEGER = 3,   // the number as a signed 32-bit integer (truncated)
    LUA_RET_LENGTH = 4,    // the length of a string, table or userdata
    LUA_RET_CFUNCTION = 5, // the C function pointer
    LUA_RET_THREAD = 6,    // the coroutine state
    LUA_RET_POINTER = 7,   // the identity pointer of the value
    LUA_RET_STRING = 8,    // a new std::string the caller deletes; null when not text
    LUA_RET_NONE = 9,      // nothing is read; the word is 1
};

// The result word: one machine word, reinterpreted by the caller as the kind
// it asked for (the decoders below do it). It is pointer-sized so that
// pointers survive on 64-bit builds.
using LuaWord = intptr_t;

// Converts the value on top of the engine's Lua stack as type asks and
// removes it; for LUA_RET_NONE nothing is read or removed.
LuaWord GetReturnValue(LuaFunReturnType type);

// Calls the global Lua function `name` in protected mode with the arguments
// given and reads its result as type asks. A failed call (missing function
// or a script error) prints "error running function:<message>" on standard
// output, then the script's traceback on the lines after it, and returns a
// neutral word of the asked kind: 0 (the float 0.0,
// false, null) for every kind, no string for LUA_RET_STRING, and 1 for
// LUA_RET_NONE. Called from native code with no script running, stale values
// are cleared from the Lua stack first and it is left empty; called from
// inside a running binding, that binding's slots are kept. Main thread only.
//
// String arguments are never logged: they carry names, passwords and tokens.
// A null const char* argument is passed as nil.
LuaWord CallLuaFun(std::string name, LuaFunReturnType type);
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, bool flag, const char* text);
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, std::vector<std::string> texts);
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, const char* text);
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, const char* first, const char* second,
                   const char* third);
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, const char* first, const char* second);
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, int value);
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, int first, int second);
// The object is passed as a typed object of the script type typeName.
LuaWord CallLuaFun(std::string name, LuaFunReturnType type, int first, int second, void* object,
                   const char* typeName);

// One field of a table handed to a script: a text, a boolean or an integer
// (a Lua number).
using LuaTableField = std::variant<std::string, bool, int64_t, uint64_t>;
using LuaTableFields = std::map<std::string, LuaTableField>;

// CallLuaFun with one argument: a new table holding the fields. Logs
// "[qvr]Call lua fun:<name>(table)"; the fields are never logged (they are
// a server's answer and may carry a hashcode or a token).
LuaWord CallLuaFunWithTable(std::string name, LuaFunReturnType type, const LuaTableFields& fields);

// What CallLuaFunUnlogged reports back.
struct LuaCallOutcome {
    bool ran = false;  // false: no such function, or it raised an error
    std::string error; // why it did not run, with the script's traceback
};

// The bridge for callers on per-frame paths that write their own lines (the
// main loop's "DequeueEvent" for each event, the connection's
// "PressNetWorkMsg" for each server message): calls the global function
// `name` in protected mode with the integer arguments, asks for one result
// and drops it. It writes nothing itself, neither the call line nor the
// failure, and leaves the Lua stack as it found it. Main thread only.
LuaCallOutcome CallLuaFunUnlogged(const char* name, std::initializer_list<int> arguments);

namespace eng {
class Ref;
}

// Runs the function stored under a script handler id (the callbacks that
// scripts hand to widgets) in protected mode with the integer arguments,
// asking for no result. A failure prints and counts as CallLuaFun's does; an
// unknown handler runs nothing. Both leave the Lua stack as they found it and
// return whether the function ran. Nothing is logged before the call: these
// run per touch and per frame. Main thread only.
bool CallLuaHandler(int handler, std::initializer_list<int> arguments);
// The same with one engine object as the only argument, pushed under the
// script type of its class (fallbackType when its class is not bound); a
// null object is passed as nil.
bool CallLuaHandlerWithObject(int handler, eng::Ref* object, const char* fallbackType);
// A new handler id for the function stored under `handler`, for an owner
// that releases its handler when it goes (a control) while others still use
// the original; 0 when nothing is stored under it.
int CopyLuaHandler(int handler);
// Drops the function stored under the handler id from the engine's handler
// registry (a callback replaced or given up); no effect without a Lua state.
void ReleaseLuaHandler(int handler);

// Decoders of the result word.
float LuaWordToFloat(LuaWord word);
inline bool LuaWordToBool(LuaWord word) { return (word & 0xff) != 0; }
inline int LuaWordToInt(LuaWord word) { return static_cast<int>(word); }
// Takes ownership of a LUA_RET_STRING result; null when the function gave no text.
inline std::unique_ptr<std::string> LuaWordToString(LuaWord word) {
    return std::unique_ptr<std::string>(reinterpret_cast<std::string*>(word));
}
