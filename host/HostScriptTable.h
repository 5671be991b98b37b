#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/HostInput.h"

namespace eng {
struct BindingClass;
}

// The Lua table "host": what scripts and test tools ask of the desktop host.
//   host.quit([status])      stop after this frame; the process exits with status (default 0)
//   host.on_frame(fn)        fn(frame number) at the start of every frame
//   host.enter_background()  the activity goes to the background before the next frame
//   host.enter_foreground()  the activity comes back before the next frame
//   host.music_state()       "playing", "paused" or "ended"
//   host.screenshot(path)    save this frame as a PNG once it is drawn
//   host.lose_context()      drop the GL context and make a new one before the next frame
//   host.touch(kind, id, x, y) a touch ("began", "moved", "ended", "cancelled") at the start
//                            of the next frame, at design point (x, y), origin bottom left
//   host.key(name)           the "back" or "menu" key pressed and released at the start of
//                            the next frame
// Every slot is checked: a wrong argument is a script error.
class HostScriptTable {
public:
    enum class LifecycleChange { Background, Foreground };

    HostScriptTable() = default;
    ~HostScriptTable();
    HostScriptTable(const HostScriptTable&) = delete;
    HostScriptTable& operator=(const HostScriptTable&) = delete;

    // Registers the table on the engine's Lua state; this object answers
    // its calls from then on. One table at a time.
    void install();

    // What the script functions ask for.
    void requestQuit(int status);
    void setFrameHandler(int handler);
    void requestLifecycleChange(LifecycleChange change);
    void requestScreenshot(const std::string& path) { m_screenshots.push_back(path); }
    void requestContextLoss() { m_contextLossRequested = true; }
    // The touches and keys queued for the next frame.
    HostInput& input() { return m_input; }

    bool quitRequested() const { return m_quitRequested; }
    int exitStatus() const { return m_exitStatus; }
    // The lifecycle changes asked for since the last call, in order.
    std::vector<LifecycleChange> takeLifecycleChanges();
    // The screenshot paths asked for since the last call, in order.
    std::vector<std::string> takeScreenshotRequests();
    // True once after host.lose_context().
    bool takeContextLossRequest();
    // Calls the on_frame function, if any, with the frame number.
    void callFrameHandler(long frame);
    // The on_frame function's handler (0: none), no longer called: the
    // caller owns it and removes it or hands it back to setFrameHandler.
    int takeFrameHandler() { return std::exchange(m_frameHandler, 0); }

    // The table's description, for the API reference.
    static const eng::BindingClass& binding();

private:
    bool m_quitRequested = false;
    int m_exitStatus = 0;
    int m_frameHandler = 0;
    std::vector<LifecycleChange> m_lifecycleChanges;
    std::vector<std::string> m_screenshots;
    bool m_contextLossRequested = false;
    HostInput m_input;
};
