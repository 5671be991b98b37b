#include "Classes/CCrossPlatform.h"

#include "Classes/Global.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "Classes/lua/lua_mobrel_manual.h"
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"

void CCrossPlatform::LoadGameConfig() {
    lua_State* state = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    register_all_mobrel(state);
    luaopen_lua_mobrel_manual(state);
    sGlobal()->RunLua("publicscript/gameconfig");
    // The account-server addresses are read back from the scripts here once
    // the account client exists.
}

// The Java loading indicator and the extraction progress notification are
// reached through the JNI layer, which is not part of this build yet: the
// log line is what these operations do until then.
void CCrossPlatform::StopLoading() { eng::log("%s", "[qvr] stop loading"); }

void CCrossPlatform::SetReleasePercent() {}
