-- A check of the game's whole loop against a game server, for
-- `MOBREL_SELFTEST=1 ./run game DIR` and automated tests: log in, send an
-- echo of our own and see it come back unchanged, then end the run with
-- "selftest ok" and status 0, or a "selftest FAILED: ..." line and status 1.
-- It needs the desktop host (host.quit) and a server (mobrel-devserver).
local session = require "publicscript.session"

local kSeq = 2 -- the game's own echo is 1
local kText = "selftest echo"
local kSeconds = 15

local finished = false

local function finish(status, text)
    if finished then return end
    finished = true
    print(game.tag .. " selftest " .. text)
    host.quit(status)
end

session.listen(function(what, a, b)
    if what == "login" then
        if not session.echo(kSeq, kText) then finish(1, "FAILED: the echo was not sent") end
    elseif what == "echo" and a == kSeq then
        if b == kText then
            finish(0, "ok")
        else
            finish(1, "FAILED: the echo came back as '" .. b .. "'")
        end
    elseif what == "event" and (a == 1004 or a == 1005) then
        finish(1, "FAILED: connection event " .. a .. " before the echo")
    end
end)

local deadline = os.time() + kSeconds
host.on_frame(function()
    if not game.server_port then
        finish(1, "FAILED: no game server (run the game under mobrel-devserver)")
    elseif os.time() > deadline then
        finish(1, "FAILED: no echo within " .. kSeconds .. " s")
    end
end)
