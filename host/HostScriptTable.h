#pragma once

#include <string>
#include <vector>

struct lua_State;

// The Lua table "host": what scripts and test tools ask of the desktop host.
//   host.quit(status)        stop after this frame; the process exits with status
//   host.on_frame(fn)        fn(frame number) at the start of every frame
//   host.enter_background()  the activity goes to the background before the next frame
//   host.enter_foreground()  the activity comes back before the next frame
//   host.music_state()       "playing", "paused" or "ended"
class HostScriptTable {
public:
    enum class LifecycleChange { Background, Foreground };

    void install(lua_State* state);

    bool quitRequested() const { return m_quitRequested; }
    int exitStatus() const { return m_exitStatus; }
    // The lifecycle changes asked for since the last call, in order.
    std::vector<LifecycleChange> takeLifecycleChanges();
    // Calls the on_frame function, if any, with the frame number.
    void callFrameHandler(long frame);

private:
    static HostScriptTable* self(lua_State* state);
    static int quit(lua_State* state);
    static int onFrame(lua_State* state);
    static int enterBackground(lua_State* state);
    static int enterForeground(lua_State* state);
    static int musicState(lua_State* state);

    lua_State* m_state = nullptr;
    bool m_quitRequested = false;
    int m_exitStatus = 0;
    int m_frameHandler = 0;
    std::vector<LifecycleChange> m_lifecycleChanges;
};
