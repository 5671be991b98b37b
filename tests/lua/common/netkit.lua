-- Shared by the script-level cases that talk to mobrel-devserver: records
-- every delivered message and connection event with the frame it came in,
-- builds requests, and runs a case as a coroutine resumed once per frame, so
-- that the case reads as a sequence of steps and waits.
local testkit = require "testkit"

local netkit = { frame = 0, messages = {}, events = {} }

-- Where the test driver's server listens.
function netkit.address()
    return os.getenv("MOBREL_GAME_HOST") or "127.0.0.1", tonumber(os.getenv("MOBREL_GAME_PORT"))
end

-- Called for each delivered message with the message; whatever it returns
-- is kept as the record's `data`.
netkit.reader = nil

function PressNetWorkMsg()
    local msg = sNetWork:GetMsgInterface()
    local record = { frame = netkit.frame, size = msg:GetSize(), mode = msg:GetMode(),
                     action = msg:GetAction() }
    if netkit.reader then record.data = netkit.reader(msg) end
    netkit.messages[#netkit.messages + 1] = record
end

function DequeueEvent(code)
    netkit.events[#netkit.events + 1] = { frame = netkit.frame, code = code }
end

function netkit.clear()
    netkit.messages = {}
    netkit.events = {}
end

-- Yields frame after frame until condition() holds: true, or false after
-- `seconds` (10 by default) of real time.
function netkit.wait(condition, seconds)
    local deadline = os.time() + (seconds or 10)
    while not condition() do
        if os.time() > deadline then return false end
        coroutine.yield()
    end
    return true
end

-- Lets n frames pass.
function netkit.frames(n)
    for _ = 1, n do coroutine.yield() end
end

-- Waits for the first event of code; its record, or nil.
function netkit.wait_event(code)
    local found
    netkit.wait(function()
        for _, event in ipairs(netkit.events) do
            if event.code == code then found = event return true end
        end
        return false
    end)
    testkit.check(found ~= nil, "event " .. code .. " arrived")
    return found
end

-- Waits until n messages were delivered; the records.
function netkit.wait_messages(n)
    local arrived = netkit.wait(function() return #netkit.messages >= n end)
    testkit.check(arrived, n .. " messages arrived (got " .. #netkit.messages .. ")")
    return netkit.messages
end

-- Connects to the test's server and waits for event 1000.
function netkit.connect()
    local host, port = netkit.address()
    testkit.check(sNetWork:connect(host, port), "connecting started")
    return netkit.wait_event(1000)
end

-- Sends a request of mode and action with fields {width, value} (a number
-- value is an integer of that width, a text a field of that width); the
-- result of SendMsg.
function netkit.send(mode, action, fields, code)
    local msg = CMsg:CreateMsgByType(mode, action)
    for _, field in ipairs(fields or {}) do
        local width, value = field[1], field[2]
        if type(value) == "number" then msg:WriteInt(value, width) else msg:WriteStr(value, width) end
    end
    local sent = sNetWork:SendMsg(msg, code or 0)
    msg:Release()
    return sent
end

-- The wire bytes of a message of mode and action with the given body.
function netkit.wire(mode, action, body)
    local length = 3 + #body
    return string.char(math.floor(length / 256), length % 256, mode, action, 0) .. body
end

-- Asks the server to write stream verbatim in pieces: of `piece` bytes each,
-- or cut at the offsets `cuts`, `gap` milliseconds apart.
function netkit.pieces(stream, options)
    local fields = { {2, options.gap or 300}, {2, options.piece or 0}, {1, #(options.cuts or {})} }
    for _, at in ipairs(options.cuts or {}) do fields[#fields + 1] = {4, at} end
    fields[#fields + 1] = {#stream, stream}
    testkit.check(netkit.send(9, 2, fields), "pieces request sent")
end

-- Runs case (a function) as a coroutine, one step per frame; when it ends,
-- the verdict is printed and the host quits.
function netkit.run(name, case)
    local co = coroutine.create(case)
    host.on_frame(function(frame)
        netkit.frame = frame
        if coroutine.status(co) == "dead" then return end
        local ok, message = coroutine.resume(co)
        if not ok then testkit.check(false, debug.traceback(co, message)) end
        if coroutine.status(co) == "dead" then testkit.finish(name) end
    end)
end

return netkit
