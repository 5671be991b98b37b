#include "Classes/CCrossPlatform.h"

#include "Classes/Global.h"
#include "Classes/JavaCalls.h"
#include "Classes/ScriptModuleLoader.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "Classes/lua/lua_mobrel_manual.h"
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"

void CCrossPlatform::LoadGameConfig() {
    lua_State* state = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    register_all_mobrel(state);
    luaopen_lua_mobrel_manual(state);
    installScriptModuleLoader(state);
    sGlobal()->RunLua("publicscript/gameconfig");
    // The account-server addresses are read back from the scripts here once
    // the account client exists.
}

void CCrossPlatform::StopLoading() {
    eng::log("%s", "[qvr] stop loading");
    JH_StopLoading();
}

void CCrossPlatform::SetReleasePercent() { JH_SetReleasePercent(); }
