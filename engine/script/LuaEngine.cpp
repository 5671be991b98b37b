#include "engine/script/LuaEngine.h"

#include <cstdio>
#include <lua.hpp>

#include "engine/base/Assert.h"
#include "engine/script/LuaStack.h"

namespace eng {

namespace {

LuaEngine* g_luaEngine = nullptr;
LuaEngine* g_scriptEngine = nullptr;

void routeAssertToScriptEngine(const char* message) {
    if (g_scriptEngine) g_scriptEngine->handleAssert(message);
}

const char kResumeKey[] = "eng.coroutine.resume";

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

} // namespace

LuaEngine* LuaEngine::getInstance() {
    if (!g_luaEngine) g_luaEngine = new LuaEngine();
    return g_luaEngine;
}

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
    // The message may live on the Lua stack, which the recorder may change;
    // a plain buffer is also the only thing safe to hold across lua_error.
    char text[1024];
    snprintf(text, sizeof text, "%s", message ? message : "");
    if (m_errorRecorder) m_errorRecorder(text, nullptr);
    luaL_error(state, "ASSERT FAILED ON LUA EXECUTE: %s", text);
}

void ScriptEngineManager::setScriptEngine(LuaEngine* engine) {
    g_scriptEngine = engine;
    setScriptAssertHandler(engine ? routeAssertToScriptEngine : nullptr);
}

LuaEngine* ScriptEngineManager::getScriptEngine() { return g_scriptEngine; }

} // namespace eng
