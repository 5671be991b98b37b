#include "Classes/CCrossPlatform.h"

#include "Classes/Global.h"
#include "Classes/JavaCalls.h"
#include "Classes/lua/MobrelScriptModules.h"
#include "engine/base/Log.h"

void CCrossPlatform::LoadGameConfig() {
    OpenMobrelScriptModules();
    sGlobal()->RunLua("publicscript/gameconfig");
    // The account-server addresses are read back from the scripts here once
    // the account client exists.
}

void CCrossPlatform::StopLoading() {
    eng::log("%s", "[qvr] stop loading");
    JH_StopLoading();
}

void CCrossPlatform::SetReleasePercent() { JH_SetReleasePercent(); }
