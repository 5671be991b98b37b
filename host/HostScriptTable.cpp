#include "host/HostScriptTable.h"

#include <lua.hpp>

#include "engine/platform/AudioEngine.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaStack.h"

void HostScriptTable::install(lua_State* state) {
    m_state = state;
    static const luaL_Reg kFunctions[] = {{"quit", quit},
                                          {"on_frame", onFrame},
                                          {"enter_background", enterBackground},
                                          {"enter_foreground", enterForeground},
                                          {"music_state", musicState},
                                          {nullptr, nullptr}};
    lua_newtable(state);
    for (const luaL_Reg* function = kFunctions; function->name; ++function) {
        lua_pushlightuserdata(state, this);
        lua_pushcclosure(state, function->func, 1);
        lua_setfield(state, -2, function->name);
    }
    lua_setglobal(state, "host");
}

std::vector<HostScriptTable::LifecycleChange> HostScriptTable::takeLifecycleChanges() {
    std::vector<LifecycleChange> changes;
    changes.swap(m_lifecycleChanges);
    return changes;
}

void HostScriptTable::callFrameHandler(long frame) {
    if (!m_frameHandler) return;
    eng::LuaStack* stack = eng::LuaEngine::getInstance()->getLuaStack();
    lua_pushinteger(m_state, frame);
    stack->executeFunctionByHandler(m_frameHandler, 1);
}

HostScriptTable* HostScriptTable::self(lua_State* state) {
    return static_cast<HostScriptTable*>(lua_touserdata(state, lua_upvalueindex(1)));
}

int HostScriptTable::quit(lua_State* state) {
    HostScriptTable* table = self(state);
    table->m_exitStatus = static_cast<int>(luaL_optinteger(state, 1, 0)) & 0xff;
    table->m_quitRequested = true;
    return 0;
}

int HostScriptTable::onFrame(lua_State* state) {
    luaL_checktype(state, 1, LUA_TFUNCTION);
    HostScriptTable* table = self(state);
    if (table->m_frameHandler) eng::LuaHandlerRegistry::remove(state, table->m_frameHandler);
    table->m_frameHandler = eng::LuaHandlerRegistry::store(state, 1);
    return 0;
}

int HostScriptTable::enterBackground(lua_State* state) {
    self(state)->m_lifecycleChanges.push_back(LifecycleChange::Background);
    return 0;
}

int HostScriptTable::enterForeground(lua_State* state) {
    self(state)->m_lifecycleChanges.push_back(LifecycleChange::Foreground);
    return 0;
}

int HostScriptTable::musicState(lua_State* state) {
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    lua_pushstring(state, eng::musicStateName(audio->getBackgroundMusicState()));
    return 1;
}
