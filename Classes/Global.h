#pragma once

#include <vector>

#include "BaseLib/ThreadSafeBlockQueue.h"
#include "Classes/ClientEvent.h"
#include "engine/base/Ref.h"

class CGameData;
class CNetWork;
class CResourceManager;

namespace eng {
class EventCustom;
class EventListenerCustom;
class LuaEngine;
} // namespace eng

// The application singleton: the per-frame main loop, the queue through
// which events from any thread reach the main thread, the script engine and
// the error log. Created by the first sGlobal() call, destroyed with the
// application delegate. Main thread only, except AddEvent.
class Global : public eng::Ref {
public:
    // Destroys the singleton; the next sGlobal() makes a new one.
    static void Destroy();

    // One tick: the game-server connection's step (which may queue one
    // connection event), then every queued event, in the order queued.
    void MainLoop(float dt);
    // Queues an event for the next tick; any thread. Returns the status of
    // the queue's wake-up signal (0 on success).
    int AddEvent(int code, int value);
    // Turns one event into its Lua call; a null event does nothing.
    void DequeueEvent(ClientEvent* event);

    // The game data store, created on first use and owned by this object.
    CGameData* GetGameData();
    // The game-server connection, created on first use and owned by this object.
    CNetWork* GetNetWork();
    // The asset lifetime manager, made with this object (again if it is absent).
    CResourceManager* GetResourceManager();
    // Asks the game-server connection to connect to host and port (an empty or
    // null host: the last ones given); 1 = connecting.
    int ConnectNetWork(const char* host, unsigned short port);
    // Stops the game-server connection.
    void Disconnect();
    // The engine's Lua engine, installed as the current script engine on first use.
    eng::LuaEngine* GetLuaEngine();
    // require()s the script module `name` (no extension); null does nothing.
    void RunLua(const char* name);

    // Appends "<text> \n" to "error.log" in the writable directory; null does nothing.
    void WriteErrorLog(const char* text);
    // Appends the script call stack ("_G_GET_CALLSTACK") to the error log.
    void WriteLuaCallStack(eng::EventCustom* sender);
    // Tells the Java side that asset extraction progressed.
    void SetReleasePercent(eng::EventCustom* sender);
    // Hides the loading indicator if DelayStopLoading() asked for it.
    void AppConnect(eng::EventCustom* sender);
    // Queues event 100, which opens the exit dialog.
    void AskExit(eng::EventCustom* sender);
    // Makes the next "app_connect" hide the loading indicator.
    void DelayStopLoading();

private:
    friend Global* sGlobal();
    Global();
    ~Global() override;
    void RegisterCustomEvents();
    void DrainEventQueue();

    CGameData* m_gameData = nullptr;
    CNetWork* m_netWork = nullptr;
    eng::LuaEngine* m_luaEngine = nullptr;
    VQBaseLib::ThreadSafeBlockQueue<ClientEvent*>* m_eventQueue;
    ClientEvent* m_currentEvent = nullptr;
    CResourceManager* m_resourceManager = nullptr;
    std::vector<eng::EventListenerCustom*> m_listeners;
    bool m_writingCallStack = false;
};

// The Global singleton, created on first call. Main thread only.
Global* sGlobal();
