-- The session with the game server: connect, log in, then send one echo to
-- show a round trip. Requests are written, and answers read, field by field
-- in the order of their layouts in network/Protocol.xml.
local session = {}

local listeners = {}

local function say(text)
    print(game.tag .. " " .. text)
end

-- fn(what, ...) hears what happens: "login" (player, greeting), "echo"
-- (seq, text) and "event" (code).
function session.listen(fn)
    listeners[#listeners + 1] = fn
end

local function tell(what, ...)
    for _, fn in ipairs(listeners) do
        fn(what, ...)
    end
end

-- A request of mode and action whose fields fill(msg) writes; false when
-- the connection refused it (not connected, or longer than 65,535 bytes).
local function send(mode, action, fill)
    local msg = CMsg:CreateMsgByType(mode, action)
    -- Every write moves the length field along, so the message is ready to
    -- send as soon as the last field is written.
    fill(msg)
    local queued = sNetWork:SendMsg(msg, 0)
    -- SendMsg copies the bytes; the message is still ours to release.
    msg:Release()
    return queued
end

-- _1_1: name:s32 version:u4
function session.login()
    return send(1, 1, function(msg)
        msg:WriteStr(game.player_name, 32)
        msg:WriteInt(game.version, 4)
    end)
end

-- _1_2: seq:u4 text:s256; the server sends it back unchanged.
function session.echo(seq, text)
    return send(1, 2, function(msg)
        msg:WriteInt(seq, 4)
        msg:WriteStr(text, 256)
    end)
end

-- The server's messages by "<mode>_<action>", as named in the protocol
-- table. One field per statement: Lua does not say in which order the
-- expressions of `local a, b = msg:ReadInt(1), msg:ReadInt(4)` run.
local readers = {
    -- result:u1 (0: accepted) player:u4 greeting:s64
    ["1_1"] = function(msg)
        local result = msg:ReadInt(1)
        local player = msg:ReadInt(4)
        local greeting = msg:ReadStr(64)
        if result ~= 0 then
            say("login refused (result " .. result .. ")")
            return
        end
        say("logged in as player " .. player .. ": '" .. greeting .. "'")
        session.echo(1, "hello from " .. game.player_name)
        tell("login", player, greeting)
    end,
    -- seq:u4 text:s256
    ["1_2"] = function(msg)
        local seq = msg:ReadInt(4)
        local text = msg:ReadStr(256)
        say("echo " .. seq .. " came back: '" .. text .. "'")
        tell("echo", seq, text)
    end,
    -- from:u4 (0: the server) text:s128, sent to every player
    ["1_5"] = function(msg)
        local from = msg:ReadInt(4)
        local text = msg:ReadStr(128)
        say((from == 0 and "server" or "player " .. from) .. " says '" .. text .. "'")
    end,
}

function session.receive()
    -- First, always: a compressed message is inflated in place (it then
    -- holds the fields of _0_2), and one without a protocol-table entry is
    -- logged.
    sNetWork:DecodeMsg()
    local msg = sNetWork:GetMsgInterface()
    local key = msg:GetMode() .. "_" .. msg:GetAction()
    local read = readers[key]
    if read then
        read(msg)
    else
        say("message _" .. key .. " ignored")
    end
end

local events = {
    [1000] = function()
        say("connected; logging in as '" .. game.player_name .. "'")
        session.login()
    end,
    -- Nothing reconnects by itself: sNetWork:connect() with no arguments
    -- tries the last address again, when the game decides to.
    [1004] = function() say("cannot reach the game server (event 1004)") end,
    [1005] = function() say("the server closed the connection (event 1005)") end,
}

function session.event(code)
    local handle = events[code]
    if handle then
        handle()
    else
        say("event " .. code)
    end
    tell("event", code)
end

function session.start()
    if not game.server_port then
        say("no game server given (MOBREL_GAME_PORT is not set); staying offline")
        return
    end
    say("connecting to " .. game.server_host .. ":" .. game.server_port)
    sNetWork:connect(game.server_host, game.server_port)
end

return session
