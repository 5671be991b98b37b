/*
 * Backs the Lua table "host" with one C++ object that keeps what scripts ask for until the host
 * collects it. A script call has its arguments converted, lands in a free function below and goes
 * through g_installed to the installed object, which records a flag, a list entry or a queued
 * input; only the music state is answered at once. The take functions hand a record over and clear
 * it, so a request is acted on once. The frame handler goes the other way, from the host into Lua.
 * install() comes first, because the free functions count on g_installed being set.
 */
#include "host/HostScriptTable.h"

#include "engine/platform/AudioEngine.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaStack.h"

// Names that scripts write for touch phases and keys; any other value is a
// script error naming the names expected.
struct TouchKind {
    eng::EventTouch::EventCode code;
};
struct KeyName {
    eng::EventKeyboard::KeyCode code;
};

namespace eng {

// Lets a bound function take a TouchKind directly: read() turns the Lua string into the event code
// and returns false for anything else, and luaName() lists the accepted names.
template <> struct LuaValue<TouchKind> {
    using Stored = TouchKind;
    static bool read(lua_State* state, int index, Stored& out) {
        // The type is tested first because lua_tostring also accepts a number and changes it to a
        // string in place on the stack.
        return lua_type(state, index) == LUA_TSTRING &&
               HostInput::touchCodeByName(lua_tostring(state, index), out.code);
    }
    static const char* luaName() { return "\"began\"|\"moved\"|\"ended\"|\"cancelled\""; }
};

template <> struct LuaValue<KeyName> {
    using Stored = KeyName;
    static bool read(lua_State* state, int index, Stored& out) {
        return lua_type(state, index) == LUA_TSTRING &&
               HostInput::keyCodeByName(lua_tostring(state, index), out.code);
    }
    static const char* luaName() { return "\"back\"|\"menu\""; }
};

} // namespace eng

namespace {

// The bound functions are plain functions with no object of their own, so they find their table
// here. Not owned.
HostScriptTable* g_installed = nullptr;

lua_State* EngineLuaState() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

void QuitWith(int status) { g_installed->requestQuit(status); }
void Quit() { QuitWith(0); }
// The table takes over the handler and removes it from the registry when another one replaces it.
void OnFrame(eng::LuaFunction function) { g_installed->setFrameHandler(function.handler); }
void EnterBackground() {
    g_installed->requestLifecycleChange(HostScriptTable::LifecycleChange::Background);
}
void EnterForeground() {
    g_installed->requestLifecycleChange(HostScriptTable::LifecycleChange::Foreground);
}
void Screenshot(const char* path) { g_installed->requestScreenshot(path); }
void LoseContext() { g_installed->requestContextLoss(); }
void QueueTouch(TouchKind kind, int id, float x, float y) {
    g_installed->input().queue(HostInput::Item::touch(kind.code, id, {x, y}));
}
void QueueKey(KeyName key) { g_installed->input().queue(HostInput::Item::key(key.code)); }
const char* MusicState() {
    return eng::musicStateName(eng::AudioEngine::getInstance()->getBackgroundMusicState());
}

} // namespace

const eng::BindingClass& HostScriptTable::binding() {
    // Built on the first call and kept for the rest of the process, so the reference and the
    // address given to the registration stay valid.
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
            .function<&QueueTouch>("touch",
                                   "a touch of id at design point (x, y), origin bottom left, "
                                   "at the start of the next frame")
            .function<&QueueKey>("key", "the key pressed and released at the start of the next "
                                        "frame")
            .build();
    return table;
}

HostScriptTable::~HostScriptTable() {
    // A table that a later install() has replaced must not unhook its successor.
    if (g_installed == this) g_installed = nullptr;
}

void HostScriptTable::install() {
    g_installed = this;
    eng::registerBindingClasses(EngineLuaState(), {&binding()});
}

void HostScriptTable::requestQuit(int status) {
    // Keeps the low eight bits, all that a POSIX exit status carries: 256 becomes 0 and -1 becomes
    // 255. With several calls the last status wins.
    m_exitStatus = status & 0xff;
    m_quitRequested = true;
}

void HostScriptTable::setFrameHandler(int handler) {
    // The registry keeps the old function alive until it is removed here. Handler 0 means none, so
    // passing 0 just drops the current one.
    if (m_frameHandler) eng::LuaHandlerRegistry::remove(EngineLuaState(), m_frameHandler);
    m_frameHandler = handler;
}

void HostScriptTable::requestLifecycleChange(LifecycleChange change) {
    m_lifecycleChanges.push_back(change);
}

std::vector<HostScriptTable::LifecycleChange> HostScriptTable::takeLifecycleChanges() {
    std::vector<LifecycleChange> changes;
    // The swap empties the member as it fills the result, so a second call returns nothing until a
    // script asks again.
    changes.swap(m_lifecycleChanges);
    return changes;
}

std::vector<std::string> HostScriptTable::takeScreenshotRequests() {
    std::vector<std::string> paths;
    paths.swap(m_screenshots);
    return paths;
}

bool HostScriptTable::takeContextLossRequest() {
    // A flag, not a count: several requests between two calls cause one context loss.
    bool requested = m_contextLossRequested;
    m_contextLossRequested = false;
    return requested;
}

void HostScriptTable::callFrameHandler(long frame) {
    if (!m_frameHandler) return;
    eng::LuaStack* stack = eng::LuaEngine::getInstance()->getLuaStack();
    stack->pushInt(static_cast<int>(frame));
    // The 1 is the number of arguments pushed above, the frame number.
    stack->executeFunctionByHandler(m_frameHandler, 1);
}
