// mobrel-run: the desktop stand-in for the game's activity. It boots
// libmobrel the way the activity does and runs frames; see kHostUsage. A JVM
// runs in the process with the application's Java side on its class path;
// the library is loaded by a Java class of the application, and every frame
// reaches the engine through the Java renderer, as on a device.

#include <cstdio>
#include <lua.hpp>
#include <sys/stat.h>

#include "engine/jni/JniHelper.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/PackagePath.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "engine/script/ScriptErrorCount.h"
#include "host/FrameCapture.h"
#include "host/FrameClock.h"
#include "host/GLViewWindow.h"
#include "host/HostOptions.h"
#include "host/HostScriptTable.h"
#include "host/InputScript.h"
#include "host/JavaActivity.h"
#include "host/JavaVirtualMachine.h"
#include "host/ProcessPaths.h"
#include "host/ScriptReload.h"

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
    if (!options.packagePath.empty()) {
        if (!IsFile(options.packagePath))
            return "--package: '" + options.packagePath + "' is not a file";
        eng::setPackagePath(options.packagePath);
    }
    return "";
}

std::string LoadInputScript(const HostOptions& options, InputScript& script) {
    if (options.inputPath.empty()) return "";
    std::string error = script.load(options.inputPath);
    return error.empty() ? "" : "--input " + error;
}

// The JVM with the Java side (beside the executable, at a path fixed by the
// build) on its class path and the directory of the libmobrel this program
// runs on its library path, so the Java side loads that very library.
std::string StartJavaSide(JavaVirtualMachine& jvm) {
    std::string classPath = ExecutableDirectory() + "/" + MOBREL_JAVA_CLASS_PATH_FROM_EXECUTABLE;
    if (!IsFile(classPath)) return "the Java side '" + classPath + "' is missing";
    std::string libraryDirectory = LoadedObjectDirectory("JNI_OnLoad");
    if (libraryDirectory.empty()) return "cannot tell where libmobrel.so was loaded from";
    // -Xrs keeps SIGINT and SIGTERM from the JVM, whose shutdown would call
    // exit() in the middle of a frame.
    return jvm.start(
        {"-Djava.class.path=" + classPath, "-Djava.library.path=" + libraryDirectory, "-Xrs"});
}

void ApplyLifecycleChanges(HostScriptTable& host, JavaActivity& activity) {
    for (HostScriptTable::LifecycleChange change : host.takeLifecycleChanges()) {
        if (change == HostScriptTable::LifecycleChange::Background)
            activity.pause();
        else
            activity.resume();
    }
}

// What the device does when the application returns from the background:
// a new GL context, every texture and program built again.
void LoseContextIfAsked(HostScriptTable& host) {
    if (!host.takeContextLossRequest()) return;
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    if (view && view->recreateContext()) director->onContextRecreated();
}

void SaveScreenshots(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::string error = SaveFrameAsPng(path);
        if (!error.empty()) fprintf(stderr, "mobrel-run: %s\n", error.c_str());
    }
}

// The window is made before the activity starts, so the game takes it as
// its view, as it takes the view of the activity's surface on a device.
std::string OpenWindow(const HostOptions& options, HostScriptTable& host, GLViewWindow*& window) {
    if (!options.window) return "";
    std::string error;
    window = GLViewWindow::create("mobrel-run " + options.scriptRoot, options.frameWidth,
                                  options.frameHeight, host.input(), error);
    if (!window) return "--window: " + error;
    eng::Director::getInstance()->setOpenGLView(window);
    window->release(); // the director keeps it until the activity is destroyed
    return "";
}

std::string StartWatching(const HostOptions& options, HostScriptTable& host, ScriptReload& reload) {
    if (!options.watch) return "";
    std::string error = reload.start(options.scriptRoot, host);
    return error.empty() ? "" : "--watch: " + error;
}

// What a run adds to the frames beside the options: null when not asked for.
struct FrameSources {
    GLViewWindow* window = nullptr;
    ScriptReload* reload = nullptr;
};

bool RunEnds(const HostScriptTable& host, const HostOptions& options, const FrameSources& sources,
             long frame) {
    if (host.quitRequested() || (options.frames >= 0 && frame >= options.frames)) return true;
    return sources.window && sources.window->closeRequested();
}

// Returns the number of frames run.
long RunFrames(HostScriptTable& host, JavaActivity& activity, const HostOptions& options,
               const InputScript& inputScript, const FrameSources& sources) {
    FrameClock clock(options.fixedDt);
    long frame = 0;
    while (!RunEnds(host, options, sources, frame)) {
        ++frame;
        ApplyLifecycleChanges(host, activity);
        LoseContextIfAsked(host);
        // A reload launches before this frame's handler runs, so the frame
        // already shows the new scripts.
        if (sources.reload) sources.reload->reloadIfChanged();
        // Input asked for during the last frame first, then the window's,
        // then the file's.
        if (sources.window) sources.window->pollEvents();
        inputScript.queueFrame(frame, host.input());
        host.input().deliver();
        host.callFrameHandler(frame);
        activity.drawFrame(clock.nextFrame());
        // Asked for during this frame (its scripts ran before it was drawn).
        SaveScreenshots(host.takeScreenshotRequests());
    }
    return frame;
}

int ExitStatus(const HostScriptTable& host, const HostOptions& options) {
    if (options.strict && eng::scriptErrorCount() > 0 && host.exitStatus() == 0)
        return kScriptErrorStatus;
    return host.exitStatus();
}

// "mobrel-run: 3 frames, exit status 0, 1 script error"
void PrintSummary(long frames, int status) {
    long errors = eng::scriptErrorCount();
    fprintf(stderr, "mobrel-run: %ld frame%s, exit status %d, %ld script error%s\n", frames,
            frames == 1 ? "" : "s", status, errors, errors == 1 ? "" : "s");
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
    InputScript inputScript;
    if (error.empty()) error = LoadInputScript(options, inputScript);
    if (!error.empty()) return Fail(error);
    JavaVirtualMachine jvm;
    error = StartJavaSide(jvm);
    if (!error.empty()) return Fail(error);

    // The host's table exists before the first script runs.
    HostScriptTable host;
    host.install();
    eng::setBindingArgumentReports(options.checkArgs);
#ifdef MOBREL_HOST_INTERPRET_ONLY
    // Sanitized hosts trace every allocation with the slow unwinder (see
    // JvmSanitizerOptions.cpp). LuaJIT registers unwind tables for the code it
    // compiles, and the unwinder's first look at a new table allocates under
    // the unwinder's own lock, which that traced allocation then waits for
    // forever: such runs interpret the scripts instead.
    luaJIT_setmode(eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(), 0,
                   LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
#endif
    JavaActivity activity;
    error = activity.open(jvm.env(), eng::FileUtils::getInstance()->getWritablePath());
    if (!error.empty()) return Fail(error);
    eng::GLView::setDefaultFrameSize(options.frameWidth, options.frameHeight);
    FrameSources sources;
    ScriptReload reload;
    error = StartWatching(options, host, reload);
    if (error.empty()) error = OpenWindow(options, host, sources.window);
    if (!error.empty()) return Fail(error);
    if (options.watch) sources.reload = &reload;
    activity.create();
    long frames = RunFrames(host, activity, options, inputScript, sources);
    if (!options.screenshotPath.empty()) SaveScreenshots({options.screenshotPath});
    activity.destroy();
    // The engine must not reach for the JVM while it is being destroyed.
    eng::JniHelper::setJavaVM(nullptr);
    fflush(stdout);
    int status = ExitStatus(host, options);
    PrintSummary(frames, status);
    return status;
}
