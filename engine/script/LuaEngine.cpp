#include "engine/script/LuaEngine.h"

#include <lua.hpp>
#include <string_view>

#include "engine/base/Assert.h"
#include "engine/base/Utf8Cut.h"
#include "engine/script/LuaStack.h"

namespace eng {

namespace {

LuaEngine* g_luaEngine = nullptr;
LuaEngine* g_scriptEngine = nullptr;

void routeAssertToScriptEngine(const char* message) {
    if (g_scriptEngine) g_scriptEngine->handleAssert(message);
}

const char kResumeKey[] = "eng.coroutine.resume";

// The longest part of an assertion's message that its script error repeats.
constexpr size_t kMaxAssertErrorMessage = 1023;

bool isScriptRunning(lua_State* state) {
    lua_Debug frame;
    return lua_getstack(state, 0, &frame) != 0;
}

// The coroutine that the innermost call of state resumed, if that call is
// coroutine.resume (the coroutine is its first argument) or a function made
// by coroutine.wrap (a C closure holding the coroutine); else null.
lua_State* resumedCoroutine(lua_State* state) {
    lua_Debug frame;
    if (!lua_getstack(state, 0, &frame) || !lua_getinfo(state, "f", &frame)) return nullptr;
    lua_State* resumed = nullptr;
    lua_getfield(state, LUA_REGISTRYINDEX, kResumeKey);
    if (lua_rawequal(state, -1, -2)) {
        if (lua_getlocal(state, &frame, 1)) {
            resumed = lua_tothread(state, -1);
            lua_pop(state, 1);
        }
    } else if (lua_iscfunction(state, -2) && lua_getupvalue(state, -2, 1)) {
        resumed = lua_tothread(state, -1);
        lua_pop(state, 1);
    }
    lua_pop(state, 2);
    return resumed;
}

// The thread whose code runs now: the main state, or the coroutine it
// resumed, followed through nested resumes. An error must be raised there.
lua_State* runningThread(lua_State* mainState) {
    lua_State* state = mainState;
    while (lua_State* resumed = resumedCoroutine(state)) {
        if (resumed == state) break;
        state = resumed;
    }
    return state;
}

void rememberCoroutineResume(lua_State* state) {
    lua_getglobal(state, "coroutine");
    lua_getfield(state, -1, "resume");
    lua_setfield(state, LUA_REGISTRYINDEX, kResumeKey);
    lua_pop(state, 1);
}

// Records the failure and leaves the script error to raise on the stack. The
// recorder sees Lua's own copy of the message: the original may live in a
// stack slot that the recorder (which may run scripts) changes, while the
// copy stays in place at the top. Nothing here has a destructor, so the
// lua_error that follows may jump over this frame.
void pushAssertError(lua_State* state, const char* message, LuaEngine::ErrorRecorder recorder) {
    lua_pushstring(state, message ? message : "");
    size_t length = 0;
    const char* copy = lua_tolstring(state, -1, &length);
    if (recorder) recorder(copy, nullptr);
    size_t kept = utf8CutLength(std::string_view(copy, length), kMaxAssertErrorMessage);
    luaL_where(state, 1);
    lua_pushliteral(state, "ASSERT FAILED ON LUA EXECUTE: ");
    lua_pushlstring(state, copy, kept);
    lua_concat(state, 3);
}

} // namespace

LuaEngine* LuaEngine::getInstance() {
    if (!g_luaEngine) g_luaEngine = new LuaEngine();
    return g_luaEngine;
}

LuaEngine* LuaEngine::existingInstance() { return g_luaEngine; }

void LuaEngine::destroyInstance() {
    if (g_scriptEngine == g_luaEngine) ScriptEngineManager::setScriptEngine(nullptr);
    delete g_luaEngine;
    g_luaEngine = nullptr;
}

LuaEngine::LuaEngine() : m_stack(new LuaStack()) {
    rememberCoroutineResume(m_stack->getLuaState());
}

LuaEngine::~LuaEngine() { delete m_stack; }

int LuaEngine::executeScriptFile(const char* moduleName) {
    return m_stack->executeScriptFile(moduleName);
}

int LuaEngine::executeString(const char* code) { return m_stack->executeString(code); }

void LuaEngine::handleAssert(const char* message) {
    lua_State* state = m_stack->getLuaState();
    if (!isScriptRunning(state)) return;
    state = runningThread(state);
    pushAssertError(state, message, m_errorRecorder);
    lua_error(state);
}

void ScriptEngineManager::setScriptEngine(LuaEngine* engine) {
    g_scriptEngine = engine;
    setScriptAssertHandler(engine ? routeAssertToScriptEngine : nullptr);
}

LuaEngine* ScriptEngineManager::getScriptEngine() { return g_scriptEngine; }

} // namespace eng
