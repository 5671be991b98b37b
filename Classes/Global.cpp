/*
 * Runs the application's main-thread tick and turns queued event codes into Lua calls.
 * Constructing the singleton schedules MainLoop and registers the custom-event listeners; a tick
 * steps the network connection, then empties the queue, with DequeueEvent choosing the script
 * function by code. The listeners act at once, except for the exit request, which goes through the
 * queue. Both kinds of callback hold a bare this, so the destructor has to remove them before the
 * object's memory goes.
 */
#include "Classes/Global.h"

#include "Classes/CCrossPlatform.h"
#include "Classes/CGameData.h"
#include "Classes/CResourceManager.h"
#include "Classes/CallLuaFun.h"
#include "Classes/ErrorLogFile.h"
#include "Classes/network/CNetWork.h"
#include "engine/base/Log.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"

namespace {

Global* g_global = nullptr;
// Kept outside the object, so a request made through DelayStopLoading() outlasts Destroy() and
// still holds for the next instance.
bool g_delayStopLoading = false;

const char kMainLoopKey[] = "Global::MainLoop";
const float kMainLoopInterval = 0.01f;

// Codes that DequeueEvent drops without a script call. 10001 is not among them, so it does reach
// the script.
bool IsSilentEventCode(int code) {
    switch (code) {
    case 10000:
    case 10002:
    case 11000:
    case 11001:
    case 11002:
    case 12000:
        return true;
    default:
        return false;
    }
}

// "DequeueEvent"(code), one result asked for and dropped. A failure is
// logged rather than lost, so a script writer sees what went wrong.
void CallScriptDequeueEvent(int code) {
    LuaCallOutcome outcome = CallLuaFunUnlogged("DequeueEvent", {code});
    if (!outcome.ran) eng::log("[qvr]DequeueEvent(%d) failed: %s", code, outcome.error.c_str());
}

} // namespace

Global* sGlobal() {
    if (!g_global) g_global = new Global();
    return g_global;
}

void Global::Destroy() {
    if (!g_global) return;
    Global* global = g_global;
    // Cleared before the release, so sGlobal() cannot hand out the object that is being let go.
    g_global = nullptr;
    global->release();
}

Global::Global() : m_eventQueue(new VQBaseLib::ThreadSafeBlockQueue<ClientEvent*>()) {
    eng::Director::getInstance()->getScheduler()->schedule(
        [this](float dt) { MainLoop(dt); }, this, kMainLoopInterval, eng::Scheduler::kRepeatForever,
        0, false, kMainLoopKey);
    m_resourceManager = new CResourceManager();
    RegisterCustomEvents();
}

Global::~Global() {
    delete m_gameData;
    m_gameData = nullptr;
    delete m_netWork;
    m_netWork = nullptr;
    // The scheduler and the dispatcher outlive this object: leave neither a
    // callback into freed memory.
    eng::Director* director = eng::Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    for (eng::EventListenerCustom* listener : m_listeners) {
        // Removal comes first; the release then gives back the reference taken in
        // RegisterCustomEvents.
        director->getEventDispatcher()->removeEventListener(listener);
        listener->release();
    }
    // The queue holds raw pointers, so events that never got a tick are freed here, before the
    // queue itself is deleted.
    DrainEventQueue();
    if (m_resourceManager) m_resourceManager->release();
    delete m_eventQueue;
}

void Global::RegisterCustomEvents() {
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    const std::pair<const char*, void (Global::*)(eng::EventCustom*)> kHandlers[] = {
        {"write_lua_callstack", &Global::WriteLuaCallStack},
        {"set_release_percent", &Global::SetReleasePercent},
        {"app_connect", &Global::AppConnect},
        {"app_ask_exit", &Global::AskExit},
    };
    for (const auto& [name, handler] : kHandlers) {
        // The handler is copied by an init capture: C++17 does not let a lambda capture a
        // structured binding by name, and the table is gone once this method returns.
        auto* listener = eng::EventListenerCustom::create(
            name, [this, handler = handler](eng::EventCustom* event) { (this->*handler)(event); });
        dispatcher->addEventListenerWithFixedPriority(listener, 1);
        listener->retain(); // kept alive for the removal, even if the director ends first
        m_listeners.push_back(listener);
    }
}

void Global::DrainEventQueue() {
    ClientEvent* event = nullptr;
    // A result of 0 means an event was taken; anything else ends the loop.
    while (m_eventQueue->Dequeue(event, 0) == 0)
        delete event;
}

void Global::MainLoop(float dt) {
    if (dt > 1.0f) eng::log("Global::Loop %f", dt);
    GetNetWork()->Update();
    // The queue is asked again after each event, so one that a handler adds meanwhile is handled
    // in this same tick.
    while (m_eventQueue->Dequeue(m_currentEvent, 0) == 0) {
        DequeueEvent(m_currentEvent);
        delete m_currentEvent;
        m_currentEvent = nullptr;
    }
}

int Global::AddEvent(int code, int value) {
    // Ownership passes to the queue: MainLoop deletes the event after handling it, or
    // DrainEventQueue does at destruction.
    return m_eventQueue->Enqueue(new ClientEvent{code, value});
}

void Global::DequeueEvent(ClientEvent* event) {
    if (!event) return;
    // Codes 100 and 101 have script functions of their own, called without arguments; other codes
    // that are not silent are passed to the script. The event's value goes into none of these
    // calls.
    if (event->code == 100)
        CallLuaFun("create_exit_dialog", LUA_RET_NONE);
    else if (event->code == 101)
        CallLuaFun("login_1_new_app", LUA_RET_NONE);
    else if (!IsSilentEventCode(event->code))
        CallScriptDequeueEvent(event->code);
}

CGameData* Global::GetGameData() {
    if (!m_gameData) m_gameData = new CGameData();
    return m_gameData;
}

CNetWork* Global::GetNetWork() {
    if (!m_netWork) m_netWork = new CNetWork();
    return m_netWork;
}

CResourceManager* Global::GetResourceManager() {
    if (!m_resourceManager) m_resourceManager = new CResourceManager();
    return m_resourceManager;
}

int Global::ConnectNetWork(const char* host, unsigned short port) {
    return GetNetWork()->SendToCreateConnection(host ? host : "", port);
}

void Global::Disconnect() { GetNetWork()->Disconnect(); }

eng::LuaEngine* Global::GetLuaEngine() {
    if (!m_luaEngine) {
        m_luaEngine = eng::LuaEngine::getInstance();
        eng::ScriptEngineManager::setScriptEngine(m_luaEngine);
    }
    return m_luaEngine;
}

void Global::RunLua(const char* name) {
    if (name) GetLuaEngine()->executeScriptFile(name);
}

void Global::WriteErrorLog(const char* text) {
    if (!text) return;
    const char kLineEnd[] = " \n";
    // sizeof kLineEnd is 3 with its terminating null, so 2 is passed: the length of the ending
    // appended afterwards.
    AppendToWritableFile(kErrorLogName, FitToErrorLogRecord(text, sizeof kLineEnd - 1) + kLineEnd);
}

void Global::WriteLuaCallStack(eng::EventCustom*) {
    // An error recorded while "_G_GET_CALLSTACK" runs raises this event
    // again; that record gets no call stack of its own, or it would recurse.
    if (m_writingCallStack) return;
    m_writingCallStack = true;
    std::unique_ptr<std::string> callStack =
        LuaWordToString(CallLuaFun("_G_GET_CALLSTACK", LUA_RET_STRING));
    m_writingCallStack = false;
    if (callStack) WriteErrorLog(callStack->c_str());
}

void Global::SetReleasePercent(eng::EventCustom*) { CCrossPlatform::SetReleasePercent(); }

void Global::AppConnect(eng::EventCustom*) {
    if (!g_delayStopLoading) return;
    CCrossPlatform::StopLoading();
    // One request hides the indicator once; later connects leave it alone until DelayStopLoading()
    // is called again.
    g_delayStopLoading = false;
}

// Going through the queue means the dialog's Lua call is made from MainLoop, not from inside the
// event dispatch.
void Global::AskExit(eng::EventCustom*) { AddEvent(100, 0); }

void Global::DelayStopLoading() { g_delayStopLoading = true; }
