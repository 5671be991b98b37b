-- A compressed push inflated by DecodeMsg and read as the fields of _0_2;
-- the protocol table from the scripts; a message without a layout.
local testkit = require "testkit"
local netkit = require "netkit"
local check = testkit.check

netkit.reader = function(msg)
    sNetWork:DecodeMsg()
    local record = { size = msg:GetSize() }
    if msg:GetMode() == 120 and msg:GetAction() == 156 then
        record.count = msg:ReadInt(2)
        record.text = msg:ReadStr(record.count)
    end
    return record
end

netkit.run("compressed", function()
    check(sNetWork:DecodeMsg() == 0, "DecodeMsg outside a delivery does nothing")
    check(sNetWork:GetNetProtocol(1, 1, true) == "[ name:s32 version:u4 ]", "login request layout")
    check(sNetWork:GetNetProtocol(1, 1, false) == "[ result:u1 player:u4 greeting:s64 ]",
          "login response layout")
    check(sNetWork:GetNetProtocol(7, 7, true) == nil, "no layout for 7/7")

    netkit.connect()
    check(netkit.send(1, 3, { {2, 2000} }), "push request sent")
    local push = netkit.wait_messages(1)[1]
    check(push.mode == 120 and push.action == 156, "the push arrives compressed")
    check(push.data.size == 4 + 1 + 2 + 2000, "inflated in place: size " .. push.data.size)
    check(push.data.count == 2000 and #push.data.text == 2000, "its fields read as _0_2")
    check(push.data.text:sub(1, 20) == "the quick brown fox ", "the inflated text")

    -- A message the protocol table does not know is delivered and logged.
    netkit.clear()
    netkit.pieces(netkit.wire(7, 7, "?"), { gap = 0 })
    check(netkit.wait_messages(1)[1].mode == 7, "an unknown message is still delivered")
end)
