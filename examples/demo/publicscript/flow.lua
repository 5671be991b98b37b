-- The demo's screens, one after the other: the first start and the update,
-- the login, the server list, the lobby, the play scene, the chat and the
-- last screen. Each screen module has show(flow) and goes on with
-- flow.go(name) when the player (or the network) is done with it.
--
-- On the desktop host the demo can be played from an input file of timed
-- touches; with MOBREL_DEMO_SHOTS set to a directory it saves a picture of
-- every screen there (demo-<screen>.png) once the screen has settled.
local flow = {}

local kSettleFrames = 12
local pendingShot
local frame = 0
local waiters = {}

local function say(text) print("[demo] " .. text) end

function flow.go(name)
    say("screen " .. name .. " at frame " .. frame)
    require("publicscript.screens." .. name).show(flow)
end

-- The picture of this screen, kSettleFrames (or the given number of) frames
-- from now, when its actions have come to rest.
function flow.snap(name, frames)
    local dir = os.getenv("MOBREL_DEMO_SHOTS")
    if not host or not dir or dir == "" then return end
    pendingShot = { name = name, at = frame + (frames or kSettleFrames), dir = dir }
end

-- fn() in the given number of frames (a device runs it on the scheduler).
function flow.after(frames, fn)
    waiters[#waiters + 1] = { at = frame + frames, fn = fn }
end

local function runWaiters()
    local due = {}
    for i = #waiters, 1, -1 do
        if waiters[i].at <= frame then
            due[#due + 1] = waiters[i].fn
            table.remove(waiters, i)
        end
    end
    for i = #due, 1, -1 do due[i]() end
end

local function takeShot()
    if not pendingShot or pendingShot.at > frame then return end
    local path = pendingShot.dir .. "/demo-" .. pendingShot.name .. ".png"
    host.screenshot(path)
    say("picture of " .. pendingShot.name .. ": " .. path)
    pendingShot = nil
end

-- Whatever network step is under way must end in time.
local function checkOverdue()
    for _, name in ipairs({ "update", "account", "online" }) do
        if require("publicscript." .. name).overdue() then
            say("the " .. name .. " server did not answer in time")
            if host then host.quit(1) end
        end
    end
end

-- The demo ends with status once its last picture is taken.
function flow.finish(status)
    say("done")
    flow.after(kSettleFrames + 2, function()
        if host then host.quit(status) end
    end)
end

local function tick()
    frame = frame + 1
    runWaiters()
    takeShot()
    checkOverdue()
end

function flow.start()
    if host then
        host.on_frame(tick)
    else
        eng.scheduleScriptFunc(function() tick() end, 0, false)
    end
    flow.go("boot")
end

return flow
