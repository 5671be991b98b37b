-- The global functions the native core calls.

function launch()
    print("[demo] launch: the engine is up and the scripts are loaded")
    require("publicscript.flow").start()
end

-- Event codes from the main loop's queue (connection events arrive here).
function DequeueEvent(code)
    print("[demo] DequeueEvent " .. tostring(code))
    require("publicscript.online").event(code)
end

-- Event 100: the player asked to leave.
function create_exit_dialog()
    print("[demo] create_exit_dialog: 'Leave the game?' dialog shown")
end

-- Event 101: a new version of the application is available.
function login_1_new_app()
    print("[demo] login_1_new_app")
end

-- Appended to error.log after every recorded script error.
function _G_GET_CALLSTACK()
    return debug.traceback("[demo] call stack:", 2)
end
