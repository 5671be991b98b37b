/*
 * Turns a download error into a log line and a Lua call; the other notifications do nothing.
 */
#include "Classes/UpdateEngineDelegate.h"

#include "Classes/CallLuaFun.h"
#include "engine/base/Log.h"

void UpdateEngineDelegate::onError(ErrorCode code) {
    eng::log("[qvr]on Error, %d", static_cast<int>(code));
    // Called without arguments, so codes 0 and 3 look the same to the script.
    CallLuaFun("update_re_check", LUA_RET_NONE);
}

void UpdateEngineDelegate::onProgress(int, int) {}

void UpdateEngineDelegate::onSuccess(std::string, int) {}

void UpdateEngineDelegate::onDownload(std::string) {}

void UpdateEngineDelegate::onUncompress(std::string) {}
