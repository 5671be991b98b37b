#pragma once

#include <cstddef>

struct lua_State;

namespace eng {

// The engine's one Lua state and the operations native code uses on it:
// pushing values, protected calls and running stored script handlers.
// Main thread only.
class LuaStack {
public:
    LuaStack();
    ~LuaStack();
    LuaStack(const LuaStack&) = delete;
    LuaStack& operator=(const LuaStack&) = delete;

    lua_State* getLuaState() const { return m_state; }

    // Empties the stack (top becomes 0).
    void clean();

    void pushInt(int value);
    void pushFloat(float value);
    void pushBoolean(bool value);
    // A null text is pushed as nil.
    void pushString(const char* text);
    void pushString(const char* bytes, size_t length);
    void pushNil();
    // Pushes a native object as a typed object of the named script type; nil
    // for a null object or a type that is not registered (logged).
    void pushObject(void* object, const char* typeName);

    // Calls the function lying below the numArgs arguments on top of the
    // stack in protected mode, asking for numResults results. When it ran,
    // its results replace it and its arguments and the result is true; when
    // it failed, its error message with the script's traceback does. Writes
    // nothing.
    bool protectedCall(int numArgs, int numResults);
    // Pushes the message handler protectedCall uses (it adds the script's
    // traceback to an error message), for callers that push the handler,
    // the function and its arguments themselves and call lua_pcall.
    void pushTracebackHandler();
    // Calls the function lying below the numArgs arguments on top of the
    // stack in protected mode and removes it and its arguments. Returns the
    // function's first result as an integer (a boolean gives 1 or 0), 0 when
    // there is none or the call failed; a failure is logged with its traceback.
    int executeFunction(int numArgs);
    // The same for the function stored under handler; the numArgs arguments
    // are already on the stack. An unknown handler drops them and returns 0.
    int executeFunctionByHandler(int handler, int numArgs);
    // Runs a chunk of Lua source; returns executeFunction's result.
    int executeString(const char* code);
    // require()s the module; 0 when it raised an error (logged).
    int executeScriptFile(const char* moduleName);

private:
    bool isRegisteredType(const char* typeName);

    lua_State* m_state;
    // The message handler of protected calls, made once: pushing a new C
    // function per call would allocate one per call.
    int m_tracebackRef;
};

} // namespace eng
