-- The largest message (65,537 bytes) and a burst of them larger than the
-- 512,000-byte receive buffer, each delivered whole.
local testkit = require "testkit"
local netkit = require "netkit"
local check = testkit.check

-- The server fills body byte k with (fill + k) % 256; a few offsets of each
-- message are checked, the last one included.
local function body_fill(msg)
    local size = msg:GetSize()
    msg:Jump(-size, false)  -- back to the first field
    local fill = msg:ReadInt(1)
    for _, k in ipairs({ 1, 255, 256, 40000, size - 6 }) do
        if k < size - 5 then
            msg:Jump(-size, false)
            msg:Jump(k, false)
            if msg:ReadInt(1) ~= (fill + k) % 256 then return -1 end
        end
    end
    return fill
end
netkit.reader = body_fill

netkit.run("large", function()
    netkit.connect()
    check(netkit.send(9, 1, { {4, 65537}, {2, 1}, {1, 7} }), "blob request sent")
    local got = netkit.wait_messages(1)
    check(got[1].size == 65537, "the largest message arrives whole: " .. got[1].size)
    check(got[1].data == 7, "its body is intact")

    netkit.clear()
    check(netkit.send(9, 1, { {4, 65537}, {2, 9}, {1, 100} }), "burst request sent")
    got = netkit.wait_messages(9)
    for i, record in ipairs(got) do
        check(record.size == 65537 and record.data == 100, "burst message " .. i .. " intact")
    end
end)
