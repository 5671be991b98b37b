-- The online part of the tour: a session with the game server the host
-- points at (MOBREL_GAME_HOST / MOBREL_GAME_PORT, set by mobrel-devserver
-- when it runs the game). Each answer triggers the next request: login,
-- echo, a compressed push, a broadcast, then the request that makes the
-- server close the connection.
local protocol = require "publicscript.protocol"

local online = {}
local finished
local player = 0

local function say(text) print("[demo] online: " .. text) end

local function preview(text)
    return #text > 44 and text:sub(1, 44) .. "..." or text
end

-- What to do with each server message, by "mode/action".
local answers = {
    ["1/1"] = function(m)
        player = m.fields.player
        say("login answered: '" .. m.fields.greeting .. "', player " .. player)
        protocol.send(1, 2, { seq = 1, text = "are you there?" }, 2)
    end,
    ["1/5"] = function(m)
        say("broadcast from player " .. m.fields.from .. ": '" .. m.fields.text .. "'")
        if m.fields.from == player and player ~= 0 then
            say("asking the server to close the connection")
            protocol.send(1, 6, {}, 6)
        end
    end,
    ["1/2"] = function(m)
        say("echo " .. m.fields.seq .. " answered: '" .. m.fields.text .. "'")
        say("asking for a compressed push of 3000 bytes")
        protocol.send(1, 3, { size = 3000 }, 3)
    end,
    ["0/2"] = function(m)
        say("compressed push: " .. m.wire_size .. " bytes on the wire, " .. #m.fields.text
            .. " bytes inflated: '" .. preview(m.fields.text) .. "'")
        protocol.send(1, 4, { text = "hello, everyone" }, 4)
    end,
    ["1/6"] = function(m)
        say("server says '" .. m.fields.text .. "'")
    end,
}

function PressNetWorkMsg()
    local m = protocol.read()
    local answer = answers[m.mode .. "/" .. m.action]
    if answer then answer(m) else say("message " .. m.mode .. "/" .. m.action .. " ignored") end
end

-- Connection events, passed on by DequeueEvent.
function online.event(code)
    if not finished then return end
    if code == 1000 then
        say("connected (event 1000); logging in")
        protocol.send(1, 1, { name = "demo-player", version = 1 }, 1)
    elseif code == 1004 then
        say("cannot reach the game server (event 1004)")
        finished(1)
    elseif code == 1005 then
        say("the server closed the connection (event 1005)")
        finished(0)
    end
end

-- True once the session has run longer than it ever should.
function online.overdue()
    return online.deadline ~= nil and os.time() > online.deadline
end

-- Starts the session; done(status) is called once it is over. False when
-- no game server was given.
function online.start(done)
    local host, port = os.getenv("MOBREL_GAME_HOST"), tonumber(os.getenv("MOBREL_GAME_PORT"))
    if not port then return false end
    finished = done
    online.deadline = os.time() + 15
    say("connecting to " .. (host or "127.0.0.1") .. ":" .. port)
    sNetWork:connect(host or "127.0.0.1", port)
    return true
end

return online
