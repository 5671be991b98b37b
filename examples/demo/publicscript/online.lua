-- The session with the game server the host points at (MOBREL_GAME_HOST /
-- MOBREL_GAME_PORT, set by mobrel-devserver when it runs the game): the
-- login, then the chat: the server broadcasts every player's line to every
-- logged-in player, the server's own notices (a player joined) as player 0.
-- Leaving asks the server to close the connection (event 1005).
local protocol = require "publicscript.protocol"

local online = {}
local listener -- { line = fn(from, text), closed = fn(ok) }
local player = 0

local function say(text) print("[demo] online: " .. text) end

local answers = {
    ["1/1"] = function(m)
        player = m.fields.player
        say("login answered: '" .. m.fields.greeting .. "', player " .. player)
    end,
    ["1/5"] = function(m)
        say("chat from player " .. m.fields.from .. ": '" .. m.fields.text .. "'")
        if listener then listener.line(m.fields.from, m.fields.text) end
    end,
    ["1/6"] = function(m) say("server says '" .. m.fields.text .. "'") end,
}

function PressNetWorkMsg()
    local m = protocol.read()
    local answer = answers[m.mode .. "/" .. m.action]
    if answer then answer(m) else say("message " .. m.mode .. "/" .. m.action .. " ignored") end
end

local function closed(ok)
    local done = listener
    listener = nil
    online.deadline = nil
    if done then done.closed(ok) end
end

-- Connection events, passed on by DequeueEvent.
function online.event(code)
    if not listener then return end
    if code == 1000 then
        say("connected (event 1000); logging in")
        protocol.send(1, 1, { name = require("publicscript.account").user(), version = 1 }, 1)
    elseif code == 1004 then
        say("cannot reach the game server (event 1004)")
        closed(false)
    elseif code == 1005 then
        say("the server closed the connection (event 1005)")
        closed(true)
    end
end

function online.player() return player end

-- A line for every player.
function online.send(text)
    protocol.send(1, 4, { text = text }, 4)
end

-- Asks the server to close the connection; on.closed follows.
function online.leave()
    protocol.send(1, 6, {}, 6)
end

-- True once the session has run longer than it ever should.
function online.overdue()
    return online.deadline ~= nil and os.time() > online.deadline
end

-- Connects; on.line(from, text) hears the chat, on.closed(ok) the end.
-- False when no game server was given.
function online.start(on)
    local host, port = os.getenv("MOBREL_GAME_HOST"), tonumber(os.getenv("MOBREL_GAME_PORT"))
    if not port then return false end
    listener = on
    online.deadline = os.time() + 15
    say("connecting to " .. (host or "127.0.0.1") .. ":" .. port)
    sNetWork:connect(host or "127.0.0.1", port)
    return true
end

return online
