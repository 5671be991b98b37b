-- The host's frame numbering, background and foreground, and the main loop
-- standing still while the activity is in the background.
local testkit = require "testkit"
local check = testkit.check

local frames_seen = 0
local exit_dialogs = 0

function create_exit_dialog() exit_dialogs = exit_dialogs + 1 end
function DequeueEvent() end
function _G_GET_CALLSTACK() return "" end

local steps = {
    [1] = function()
        check(host.music_state() == "playing", "music plays after launch")
        host.enter_background()
    end,
    [2] = function()
        check(host.music_state() == "paused", "background pauses the music")
        eng.dispatchCustomEvent("app_ask_exit")
    end,
    [3] = function()
        check(exit_dialogs == 0, "no main loop runs in the background")
        host.enter_foreground()
    end,
    [4] = function()
        check(host.music_state() == "playing", "foreground resumes the music")
    end,
    [5] = function()
        check(exit_dialogs == 1, "the event queued in the background is dispatched on return")
        testkit.finish("lifecycle")
    end,
}

function launch()
    host.on_frame(function(frame)
        frames_seen = frames_seen + 1
        check(frame == frames_seen, "frames are numbered from 1 without gaps")
        steps[frame]()
    end)
end
