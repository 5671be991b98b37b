// mobrel-run: the desktop stand-in for the game's activity. It boots
// libmobrel the way the activity does and runs frames; see kHostUsage.

#include <cstdio>
#include <sys/stat.h>

#include "engine/platform/ActivityBridge.h"
#include "engine/platform/FileUtils.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "host/FrameClock.h"
#include "host/HostOptions.h"
#include "host/HostScriptTable.h"

namespace {

const int kUsageError = 2;

int Fail(const std::string& message) {
    fprintf(stderr, "mobrel-run: %s\n", message.c_str());
    return kUsageError;
}

bool IsDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "" when the script root can boot the game, else what is missing.
std::string CheckScriptRoot(const std::string& root) {
    if (!IsDirectory(root)) return "script root '" + root + "' is not a directory";
    std::string config = root + "/publicscript/gameconfig.lua";
    if (!IsFile(config)) return "'" + config + "' not found: the script root has no game config";
    return "";
}

std::string SetUpFiles(const HostOptions& options) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->addSearchPath(options.scriptRoot, true);
    if (!options.writableDir.empty()) files->setWritablePath(options.writableDir);
    std::string writable = files->getWritablePath();
    if (!IsDirectory(writable)) return "cannot create the writable directory '" + writable + "'";
    return "";
}

void ApplyLifecycleChanges(HostScriptTable& host) {
    for (HostScriptTable::LifecycleChange change : host.takeLifecycleChanges()) {
        if (change == HostScriptTable::LifecycleChange::Background)
            eng::ActivityBridge::onPause();
        else
            eng::ActivityBridge::onResume();
    }
}

void RunFrames(HostScriptTable& host, const HostOptions& options) {
    FrameClock clock(options.fixedDt);
    for (long frame = 1; !host.quitRequested() && (options.frames < 0 || frame <= options.frames);
         ++frame) {
        ApplyLifecycleChanges(host);
        host.callFrameHandler(frame);
        eng::ActivityBridge::onDrawFrame(clock.nextFrame());
    }
}

} // namespace

int main(int argc, char** argv) {
    // Log lines reach a pipe (a test, tee) as they are written.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    HostOptions options;
    std::string error = ParseHostOptions(argc, argv, options);
    if (!error.empty()) return Fail(error + " (see mobrel-run --help)");
    if (options.help) {
        fputs(kHostUsage, stdout);
        return 0;
    }
    error = CheckScriptRoot(options.scriptRoot);
    if (error.empty()) error = SetUpFiles(options);
    if (!error.empty()) return Fail(error);

    // The host's table exists before the first script runs.
    HostScriptTable host;
    host.install(eng::LuaEngine::getInstance()->getLuaStack()->getLuaState());
    eng::ActivityBridge::onCreate(nullptr, nullptr);
    RunFrames(host, options);
    eng::ActivityBridge::onDestroy();
    fflush(stdout);
    return host.exitStatus();
}
