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

bool isScriptRunning(lua_State* state) {
    lua_Debug frame;
    return lua_getstack(state, 0, &frame) != 0;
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

LuaEngine::LuaEngine() : m_stack(new LuaStack()) {}

LuaEngine::~LuaEngine() { delete m_stack; }

int LuaEngine::executeScriptFile(const char* moduleName) {
    return m_stack->executeScriptFile(moduleName);
}

int LuaEngine::executeString(const char* code) { return m_stack->executeString(code); }

void LuaEngine::handleAssert(const char* message) {
    lua_State* state = m_stack->getLuaState();
    if (!isScriptRunning(state)) return;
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
