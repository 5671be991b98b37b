/*
 * Passes the script engine's one Lua state to three installers in turn, so that bindings and
 * module loader share it.
 */
#include "Classes/lua/MobrelScriptModules.h"

#include "Classes/lua/ScriptModuleLoader.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "Classes/lua/lua_mobrel_manual.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"

void OpenMobrelScriptModules() {
    lua_State* state = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    register_all_mobrel(state);
    luaopen_lua_mobrel_manual(state);
    installScriptModuleLoader(state);
}
