-- The global functions the native core calls by name (docs/script-contract.md
-- has the full list). Each must exist: a missing one is reported as a script
-- error every time it would be called. Keep them short and hand the work to
-- modules.
local session = require "publicscript.session"

-- Once, after this configuration and the engine are loaded.
function launch()
    print(game.tag .. " launch")
    session.start()
end

-- Every queued event code the native core does not handle itself; the
-- connection's events come here (1000 connected, 1004 cannot connect,
-- 1005 closed by the server).
function DequeueEvent(code)
    session.event(code)
end

-- Once per server message, in the frame it arrived. The message exists only
-- during this call: read it here, never keep it.
function PressNetWorkMsg()
    session.receive()
end

-- Event 100: the player asked to leave ("app_ask_exit"). A game shows its
-- "leave the game?" dialog here.
function create_exit_dialog()
    print(game.tag .. " the player asked to leave")
end

-- Event 101: a newer version of the application exists.
function login_1_new_app()
    print(game.tag .. " a new version of the game is available")
end

-- Right after this configuration the account object reads its addresses
-- back: the account server (the one mobrel-devserver runs, if any) and the
-- distribution platform, here none. docs/script-contract.md lists the
-- functions a login flow adds.
function G_GetConfig(key)
    if key == "loginsvraddres" or key == "gamesvraddres" then
        return os.getenv("MOBREL_ACCOUNT_URL") or ""
    end
    return nil
end
for _, platform in ipairs({ "G_Is91Platform", "G_IsPPPlatform", "G_IsTBTPlatform",
    "G_IsJYPlatform", "G_IsYDPlatform", "G_IsYDAPPPlatform" }) do
    _G[platform] = function() return false end
end

-- After a script error was recorded in error.log (in the writable
-- directory): the text returned is appended to the record, so that the
-- record says where the error came from.
function _G_GET_CALLSTACK()
    return debug.traceback()
end
