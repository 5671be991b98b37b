-- Building and reading game messages from a script.
local testkit = require "testkit"
local check = testkit.check


function _G_GET_CALLSTACK() return "" end

function launch()
    local msg = CMsg:CreateMsgByType(12, 3)
    check(msg:GetSize() == 5 and msg:GetMode() == 12 and msg:GetAction() == 3, "header of a new message")
    check(not msg:needunzip(), "a new message is not compressed")

    msg:WriteInt(258, 2)
    check(msg:GetSize() == 7, "WriteInt(258, 2) adds two bytes")
    msg:WriteInt(-2, 8)
    msg:WriteInt(3000000000, 8)
    msg:WriteStr("hello", 8)
    msg:WriteStr("toolongtext", 4)
    check(msg:GetSize() == 7 + 8 + 8 + 8 + 4, "sizes add up: " .. msg:GetSize())

    -- Read it back from the start of the fields.
    msg:Jump(-1000, false)
    check(msg:ReadInt(2) == 258, "258 reads back")
    check(msg:ReadInt(8) == -2, "-2 reads back with width 8")
    check(msg:ReadInt(8) == 3000000000, "3,000,000,000 reads back")
    check(msg:ReadStr(8) == "hello", "the padded text reads back")
    check(msg:ReadStr(4) == "tool", "the cut text reads back")
    check(msg:ReadInt(4) == 0, "bytes past the size read as 0")
    msg:Release()

    -- A message created from bytes, as delivered.
    local raw = CMsg:CreateMsg("\0\5\7\8\0\1\2", 7)
    check(raw:GetMode() == 7 and raw:GetAction() == 8 and raw:GetSize() == 7, "a message from bytes")
    check(raw:ReadInt(1) == 1 and raw:ReadInt(1) == 2, "its fields read in order")
    raw:Release()

    -- A length past the text reads zeros, never bytes beyond the string.
    local padded = CMsg:CreateMsg("\0\9\1\2", 11)
    check(padded:GetSize() == 11 and padded:GetMode() == 1, "a length past the text")
    check(padded:ReadInt(4) == 0 and padded:ReadInt(2) == 0, "the bytes past the text are zeros")
    padded:Release()

    testkit.finish("cmsg")
end
