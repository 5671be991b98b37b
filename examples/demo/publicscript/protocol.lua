-- Game messages by the protocol table (network/Protocol.xml): a layout such
-- as "[ seq:u4 text:s256 ]" lists the fields after the header, each a name
-- and a type: uN an unsigned integer of N bytes, sN a text field of N bytes,
-- s* the rest of the message. Requests use an entry's first layout, what the
-- server sends its second.
local protocol = {}

local function fields_of(layout)
    local fields = {}
    for name, kind, width in (layout or ""):gmatch("([%w_]+):([us])(%*?%d*)") do
        fields[#fields + 1] = { name = name, kind = kind, width = width }
    end
    return fields
end

-- A request of mode and action with the named values, sent with code; false
-- when the table has no layout for it or the connection refused it.
function protocol.send(mode, action, values, code)
    local layout = sNetWork:GetNetProtocol(mode, action, true)
    if not layout then return false end
    local msg = CMsg:CreateMsgByType(mode, action)
    for _, field in ipairs(fields_of(layout)) do
        local value = values[field.name]
        local width = tonumber(field.width) or #tostring(value or "")
        if field.kind == "u" then msg:WriteInt(value or 0, width) else msg:WriteStr(value or "", width) end
    end
    local sent = sNetWork:SendMsg(msg, code or 0)
    msg:Release()
    return sent
end

-- The message being delivered, inflated if it came compressed, as
-- { mode, action, wire_size, fields = { name = value } }.
function protocol.read()
    local msg = sNetWork:GetMsgInterface()
    local result = { mode = msg:GetMode(), action = msg:GetAction(), wire_size = msg:GetSize(), fields = {} }
    sNetWork:DecodeMsg()
    if result.mode == 120 and result.action == 156 then
        result.mode, result.action, result.compressed = 0, 2, true
    end
    for _, field in ipairs(fields_of(sNetWork:GetNetProtocol(result.mode, result.action, false))) do
        local width = tonumber(field.width)
        if field.kind == "u" then
            result.fields[field.name] = msg:ReadInt(width)
        else
            result.fields[field.name] = msg:ReadStr(width or msg:GetSize())
        end
    end
    return result
end

return protocol
