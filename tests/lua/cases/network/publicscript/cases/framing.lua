-- How stream chunks become messages: whole messages of a chunk arrive in
-- the frame of the chunk, a split one once, whole, with its last byte.
local testkit = require "testkit"
local netkit = require "netkit"
local check = testkit.check

-- The byte after the message's end reads as 0; bodies are checked by length.
netkit.reader = function(msg)
    msg:Jump(msg:GetSize(), false)
    return { after = msg:ReadInt(1) }
end

local function sizes(records)
    local list = {}
    for i, record in ipairs(records) do list[i] = record.size end
    return table.concat(list, ",")
end

netkit.run("framing", function()
    netkit.connect()

    -- Two whole messages and half of a third in one chunk, the rest later.
    local a, b, c = netkit.wire(3, 1, ("a"):rep(10)), netkit.wire(3, 2, ("b"):rep(20)),
                    netkit.wire(3, 3, ("c"):rep(30))
    netkit.pieces(a .. b .. c, { cuts = { #a + #b + 15 }, gap = 400 })
    local got = netkit.wait_messages(3)
    check(sizes(got) == "15,25,35", "two and a half, then the rest: " .. sizes(got))
    check(got[1].frame == got[2].frame, "both whole messages arrive in one frame")
    check(got[3].frame > got[2].frame, "the third arrives with its rest, in a later frame")

    -- One message across three chunks: delivered once, after the third.
    netkit.clear()
    local split = netkit.wire(3, 4, ("d"):rep(100))
    netkit.pieces(split, { cuts = { 1, 50 }, gap = 300 })
    netkit.wait_messages(1)
    netkit.frames(30)
    check(sizes(netkit.messages) == "105", "a message split in three arrives once: " .. sizes(netkit.messages))

    -- One byte per chunk, ending in a 5-byte message (length field 3).
    netkit.clear()
    local stream = netkit.wire(3, 5, "xy") .. netkit.wire(3, 6, "") .. netkit.wire(3, 7, "")
    netkit.pieces(stream, { piece = 1, gap = 15 })
    got = netkit.wait_messages(3)
    check(sizes(got) == "7,5,5", "1-byte chunks: " .. sizes(got))
    check(got[3].mode == 3 and got[3].action == 7, "the 5-byte message's header")
    check(got[3].data.after == 0, "the byte after a 5-byte message is 0")
end)
