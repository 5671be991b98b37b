#include "Classes/CCrossPlatform.h"

#include "Classes/CallLuaFun.h"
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

void CCrossPlatform::StartLoading(const char* message) {
    eng::log("%s", "[qvr] start loading");
    JH_StartLoading(message ? message : "");
}

void CCrossPlatform::StopLoading() {
    eng::log("%s", "[qvr] stop loading");
    JH_StopLoading();
}

void CCrossPlatform::OpenLoginDialog(const char* name, const char* password) {
    CallLuaFun("Create_Login_Layer", LUA_RET_NONE, name, password);
}

void CCrossPlatform::OpenRegistDialog(const char* name, const char* password) {
    CallLuaFun("Create_Login_Layer", LUA_RET_NONE, name, password, "true");
}

void CCrossPlatform::OpenLoginMsgDlg(const char* message) {
    CallLuaFun("g_set_process_finish", LUA_RET_NONE);
    CallLuaFun("msg_confirm_dialog_regist_and_login", LUA_RET_NONE, message);
}

void CCrossPlatform::OpenRegistMsgDlg(const char* message) {
    CallLuaFun("g_set_process_finish", LUA_RET_NONE);
    CallLuaFun("msg_confirm_dialog", LUA_RET_NONE, message);
}

void CCrossPlatform::AccountLogin91Nd() {}

void CCrossPlatform::SetReleasePercent() { JH_SetReleasePercent(); }
