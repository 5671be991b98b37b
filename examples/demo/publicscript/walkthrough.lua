-- A scripted tour of the main loop, one step per frame, driven by the
-- desktop host (host.on_frame). On a device there is no host table and the
-- tour does not run.

local function show_error_log()
    local file = io.open(eng.getWritablePath() .. "error.log", "r")
    if not file then
        print("[demo] error.log: (none)")
        return
    end
    print("[demo] error.log now holds:")
    for line in file:lines() do
        print("[demo]   | " .. line)
    end
    file:close()
end

local function hex(text)
    return (text:gsub(".", function(c) return string.format("%02X ", c:byte()) end))
end

function show_message_and_store()
    -- A login request: mode 1, action 1, a 16-byte name and a version number.
    local msg = CMsg:CreateMsgByType(1, 1)
    msg:WriteStr("player-one", 16)
    msg:WriteInt(38, 4)
    print("[demo] message of " .. msg:GetSize() .. " bytes, mode " .. msg:GetMode()
        .. ", action " .. msg:GetAction())
    msg:Jump(-1000, false)
    print("[demo] it reads back as name '" .. msg:ReadStr(16) .. "', version " .. msg:ReadInt(4))
    msg:Release()

    sBaseFun:setI("level", 7)
    sBaseFun:setD("speed", 1.25)
    print("[demo] data store: level " .. sBaseFun:getI("level") .. ", speed stored as '"
        .. sBaseFun:getS("speed") .. "'")

    local greeting = "你好，世界"
    print("[demo] '" .. greeting .. "' in GBK is " .. hex(sBaseFun:utoa(greeting)))
end

-- The exit status once the online part is done, and the first frame the
-- demo may end at.
local finished = nil
local kLastFrame = 150

-- The online part, once the player is logged in.
local function go_online()
    print("[demo] online, against the game server")
    local online = require "publicscript.online"
    local started = online.start(function(status)
        print("[demo] done")
        finished = status
    end)
    if not started then
        print("[demo] no game server given (MOBREL_GAME_PORT); done")
        finished = 0
    end
end

-- Starts one part of the tour (a module with start(done)): the next part
-- follows once it succeeded, or at once when its server was not given.
local function run_part(module, not_given, next_part)
    local started = require(module).start(function(ok)
        if ok then next_part() else finished = 1 end
    end)
    if not started then
        print("[demo] " .. not_given)
        next_part()
    end
end

-- The account part, once the update is done.
local function go_accounts()
    print("[demo] accounts, against the account server")
    run_part("publicscript.account",
        "no account server given (MOBREL_ACCOUNT_URL); straight to the game server", go_online)
end

local steps = {
    [1] = function()
        print("[demo] frame 1: raising 'app_ask_exit' (queued as event 100)")
        eng.dispatchCustomEvent("app_ask_exit")
    end,
    [2] = function()
        print("[demo] frame 2: a failed engine assertion inside a protected call")
        os.remove(eng.getWritablePath() .. "error.log")
        local ok, message = pcall(eng.assert, false, "the demo's deliberate assertion")
        print("[demo] pcall returned " .. tostring(ok) .. ": " .. tostring(message))
        show_error_log()
    end,
    [3] = function()
        print("[demo] frame 3: to the background; music is " .. host.music_state())
        host.enter_background()
    end,
    [4] = function()
        print("[demo] frame 4: in the background, music is " .. host.music_state()
            .. "; 'app_ask_exit' waits for the main loop")
        eng.dispatchCustomEvent("app_ask_exit")
        host.enter_foreground()
    end,
    [5] = function()
        print("[demo] frame 5: back in the foreground, music is " .. host.music_state())
    end,
    [6] = function()
        print("[demo] frame 6: a game message, the data store and a converted text")
        show_message_and_store()
    end,
    [7] = function()
        print("[demo] frame 7: updates, against the update server")
        run_part("publicscript.update",
            "no update server given (MOBREL_UPDATE_URL); straight to the accounts", go_accounts)
    end,
}

function start_walkthrough()
    if not host then return end
    host.on_frame(function(frame)
        local step = steps[frame]
        if step then step() end
        -- The screen's actions play for a few seconds before the demo ends.
        if finished and frame >= kLastFrame then host.quit(finished) end
        if require("publicscript.online").overdue() then
            print("[demo] the game server did not answer in time")
            host.quit(1)
        end
        if require("publicscript.update").overdue() then
            print("[demo] the update server did not answer in time")
            host.quit(1)
        end
        if require("publicscript.account").overdue() then
            print("[demo] the account server did not answer in time")
            host.quit(1)
        end
    end)
end
