-- The connection's life as the scripts see it: refusals without a
-- connection, a refused port (and a request after it), login and broadcast,
-- the server closing, a reconnect to the same address, and the delivered
-- message's lifetime.
local testkit = require "testkit"
local netkit = require "netkit"
local check = testkit.check

local kept  -- a delivered message kept past its delivery

netkit.reader = function(msg)
    kept = msg
    local record = {}
    if msg:GetMode() == 1 and msg:GetAction() == 1 then
        record.result, record.player, record.greeting = msg:ReadInt(1), msg:ReadInt(4), msg:ReadStr(64)
    elseif msg:GetMode() == 1 and (msg:GetAction() == 5 or msg:GetAction() == 6) then
        if msg:GetAction() == 5 then msg:ReadInt(4) end
        record.text = msg:ReadStr(msg:GetAction() == 5 and 128 or 32)
    elseif msg:GetMode() == 1 and msg:GetAction() == 2 then
        record.seq, record.text = msg:ReadInt(4), msg:ReadStr(256)
    end
    return record
end

local function message(mode, action)
    for _, record in ipairs(netkit.messages) do
        if record.mode == mode and record.action == action then return record end
    end
end

local function login(name)
    check(netkit.send(1, 1, { {32, name}, {4, 1} }, 11), "login sent")
    netkit.wait(function() return message(1, 1) and message(1, 5) end)
    local answer, joined = message(1, 1), message(1, 5)
    check(answer and answer.data.result == 0 and answer.data.greeting == "hello, " .. name,
          "login answered")
    check(joined and joined.data.text:find(name .. " joined", 1, true) ~= nil, "join broadcast")
end

netkit.run("connection", function()
    check(sNetWork:GetMsgInterface() == nil, "no message outside PressNetWorkMsg")
    check(not netkit.send(1, 2, { {4, 1} }, 5), "sending before any connect is refused")
    check(sNetWork:GetNetCode() == 5, "the request code is kept even so")

    -- Nobody listens on port 1.
    check(sNetWork:connect("127.0.0.1", 1), "connecting to a closed port starts")
    netkit.wait_event(1004)
    check(not netkit.send(1, 2, { {4, 1} }), "sending after the refused connect is refused")

    netkit.clear()
    local connected = netkit.connect()
    login("tester")
    check(sNetWork:GetNetCode() == 11, "the login's request code")

    -- Too long for one message: refused, logged, the connection still works.
    local huge = CMsg:CreateMsgByType(1, 2)
    huge:Jump(65531, true)
    check(huge:GetSize() == 65536, "a 65,536-byte request")
    check(not sNetWork:SendMsg(huge, 0), "a request over 65,535 bytes is refused")
    huge:Release()

    check(netkit.send(1, 2, { {4, 77}, {256, "ping"} }), "echo sent")
    netkit.wait(function() return message(1, 2) end)
    local echo = message(1, 2)
    check(echo and echo.data.seq == 77 and echo.data.text == "ping", "echo answered")

    -- A message does not outlive its delivery.
    check(sNetWork:GetMsgInterface() == nil, "no message between frames")
    local ok, err = pcall(function() return kept:GetSize() end)
    check(not ok and tostring(err):find("invalid 'cobj'", 1, true), "a kept message is gone: " .. tostring(err))

    -- The server closes after its goodbye: 1005, after 1000 and the goodbye.
    check(netkit.send(1, 6), "close request sent")
    local closed = netkit.wait_event(1005)
    local goodbye = message(1, 6)
    check(goodbye and goodbye.data.text == "goodbye", "goodbye before the close")
    check(closed and closed.frame > connected.frame and closed.frame >= goodbye.frame,
          "1005 comes after 1000 and the goodbye")

    -- No address: the same server again.
    netkit.clear()
    check(sNetWork:connect(), "reconnecting with no address")
    netkit.wait_event(1000)
    login("again")
end)
