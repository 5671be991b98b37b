#include "host/HostScriptTable.h"

#include "engine/platform/AudioEngine.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaStack.h"

namespace {

HostScriptTable* g_installed = nullptr;

lua_State* EngineLuaState() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

void QuitWith(int status) { g_installed->requestQuit(status); }
void Quit() { QuitWith(0); }
void OnFrame(eng::LuaFunction function) { g_installed->setFrameHandler(function.handler); }
void EnterBackground() {
    g_installed->requestLifecycleChange(HostScriptTable::LifecycleChange::Background);
}
void EnterForeground() {
    g_installed->requestLifecycleChange(HostScriptTable::LifecycleChange::Foreground);
}
void Screenshot(const char* path) { g_installed->requestScreenshot(path); }
void LoseContext() { g_installed->requestContextLoss(); }
const char* MusicState() {
    return eng::musicStateName(eng::AudioEngine::getInstance()->getBackgroundMusicState());
}

} // namespace

const eng::BindingClass& HostScriptTable::binding() {
    static const eng::BindingClass table =
        eng::ModuleBinding("host")
            .strictArguments()
            .plainBindingNames()
            .doc("The desktop host's table (mobrel-run only; a device has none).")
            .functionWithDefaults<&Quit, &QuitWith>(
                "quit", 0, "stop after this frame; the process exits with status (default 0)")
            .function<&OnFrame>("on_frame", "call fn(frame) at the start of every frame")
            .function<&EnterBackground>("enter_background",
                                        "the activity goes to the background before the next frame")
            .function<&EnterForeground>("enter_foreground",
                                        "the activity comes back before the next frame")
            .function<&MusicState>("music_state", "\"playing\", \"paused\" or \"ended\"")
            .function<&Screenshot>("screenshot",
                                   "save this frame as a PNG at path once it is drawn")
            .function<&LoseContext>(
                "lose_context",
                "drop the GL context and make a new one before the next frame, as a device "
                "does after the background")
            .build();
    return table;
}

HostScriptTable::~HostScriptTable() {
    if (g_installed == this) g_installed = nullptr;
}

void HostScriptTable::install() {
    g_installed = this;
    eng::registerBindingClasses(EngineLuaState(), {&binding()});
}

void HostScriptTable::requestQuit(int status) {
    m_exitStatus = status & 0xff;
    m_quitRequested = true;
}

void HostScriptTable::setFrameHandler(int handler) {
    if (m_frameHandler) eng::LuaHandlerRegistry::remove(EngineLuaState(), m_frameHandler);
    m_frameHandler = handler;
}

void HostScriptTable::requestLifecycleChange(LifecycleChange change) {
    m_lifecycleChanges.push_back(change);
}

std::vector<HostScriptTable::LifecycleChange> HostScriptTable::takeLifecycleChanges() {
    std::vector<LifecycleChange> changes;
    changes.swap(m_lifecycleChanges);
    return changes;
}

std::vector<std::string> HostScriptTable::takeScreenshotRequests() {
    std::vector<std::string> paths;
    paths.swap(m_screenshots);
    return paths;
}

bool HostScriptTable::takeContextLossRequest() {
    bool requested = m_contextLossRequested;
    m_contextLossRequested = false;
    return requested;
}

void HostScriptTable::callFrameHandler(long frame) {
    if (!m_frameHandler) return;
    eng::LuaStack* stack = eng::LuaEngine::getInstance()->getLuaStack();
    stack->pushInt(static_cast<int>(frame));
    stack->executeFunctionByHandler(m_frameHandler, 1);
}
