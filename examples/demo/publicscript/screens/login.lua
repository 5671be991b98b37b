-- The login screen: register, log in or play as a guest. The accounts saved
-- on this device are listed in slot order, as the device's login dialog
-- lists them; "Log in" logs in with the demo's account, registering it when
-- the server does not know it yet.
local ui = require "publicscript.ui"
local account = require "publicscript.account"

local login = {}

local status, buttons

local function savedText()
    local names = account.saved()
    if #names == 0 then return "no account saved on this device yet" end
    return "saved on this device: " .. table.concat(names, ", ")
end

local function setEnabled(on)
    for _, button in ipairs(buttons) do button:setEnabled(on) end
end

local function answered(flow, ok)
    if not ok then
        status:setString("the account server said no; try again")
        setEnabled(true)
        return
    end
    status:setString("welcome, " .. account.user())
    flow.after(20, function() flow.go("servers") end)
end

local function way(flow, text, start)
    return function()
        setEnabled(false)
        status:setString(text)
        if not start(function(ok) answered(flow, ok) end) then
            status:setString("no account server given: straight to the servers")
            flow.after(20, function() flow.go("servers") end)
        end
    end
end

function login.show(flow)
    local scene, size = ui.screen("登录 · Log in")
    local box = ui.panel(560, 330)
    box:setPosition(size.width / 2, 330)
    scene:addChild(box)
    scene:addChild(ui.label("account: demo-player", 30, size.width / 2, 440))
    scene:addChild(ui.label(savedText(), 22, size.width / 2, 395, ui.colors.dim))
    buttons = {
        ui.button("Register", size.width / 2 - 180, 300, 160, way(flow, "registering...", account.register)),
        ui.button("Log in", size.width / 2, 300, 160, way(flow, "logging in...", account.login)),
        ui.button("Guest", size.width / 2 + 180, 300, 160, way(flow, "guest login...", account.guest),
            { r = 120, g = 150, b = 200 }),
    }
    for _, button in ipairs(buttons) do scene:addChild(button) end
    status = ui.label("", 24, size.width / 2, 215, ui.colors.gold)
    scene:addChild(status)
    flow.snap("login")
end

return login
