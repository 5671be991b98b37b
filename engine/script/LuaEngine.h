#pragma once

namespace eng {

class LuaStack;

// The engine's script engine: owns the one Lua state and handles failed
// engine assertions raised while a script runs. Main thread only.
class LuaEngine {
public:
    // Records a failed script assertion before the script error is raised;
    // fileName is null for the default error file.
    using ErrorRecorder = void (*)(const char* message, const char* fileName);

    static LuaEngine* getInstance();
    // The engine if one is open, else null (for code that runs at teardown
    // and must not open a fresh state).
    static LuaEngine* existingInstance();
    // Closes the Lua state; the next getInstance() opens a fresh one.
    static void destroyInstance();

    LuaStack* getLuaStack() const { return m_stack; }

    // require()s the module; 1 on success, 0 when it raised an error (logged).
    int executeScriptFile(const char* moduleName);
    int executeString(const char* code);

    void setErrorRecorder(ErrorRecorder recorder) { m_errorRecorder = recorder; }
    // A failed assertion: while a script runs, the recorder gets the whole
    // message and a script error "ASSERT FAILED ON LUA EXECUTE: <message>" is
    // raised, the message cut to 1023 bytes before a whole UTF-8 character
    // (this does not return); otherwise it returns at once.
    void handleAssert(const char* message);

private:
    LuaEngine();
    ~LuaEngine();

    LuaStack* m_stack;
    ErrorRecorder m_errorRecorder = nullptr;
};

// The script engine currently installed in the engine; engine assertions are
// routed to it.
class ScriptEngineManager {
public:
    static void setScriptEngine(LuaEngine* engine);
    static LuaEngine* getScriptEngine();
};

} // namespace eng
