-- The login screen: register, log in or play as a guest. The accounts saved
-- on this device are offered in slot order, as the device's login dialog
-- offers them: a small button each for the first few, which logs in with
-- that account. "Log in" logs in with the demo's account, registering it
-- when the server does not know it yet.
local ui = require "publicscript.ui"
local account = require "publicscript.account"

local login = {}

local status, buttons

-- Room for this many saved accounts between the account line and the buttons.
local kShownSaved = 3
local kSavedColor = { r = 110, g = 180, b = 130 }
-- The small buttons are the big ones scaled down, text and all.
local kSavedScale = 0.75
-- Bytes of a name that fit on a small button.
local kNameShown = 12

local function setEnabled(on)
    for _, button in ipairs(buttons) do button:setEnabled(on) end
end

local function answered(flow, ok, why)
    if not ok then
        status:setString(why or "the account server said no; try again")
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
        if not start(function(ok, why) answered(flow, ok, why) end) then
            status:setString("no account server given: straight to the servers")
            flow.after(20, function() flow.go("servers") end)
        end
    end
end

-- A long name is cut, between two UTF-8 characters, to fit its button.
local function shortName(name)
    if #name <= kNameShown then return name end
    local cut = kNameShown
    local function continues(at) local byte = name:byte(at) return byte >= 0x80 and byte < 0xC0 end
    while cut > 0 and continues(cut + 1) do cut = cut - 1 end
    return name:sub(1, cut) .. "…"
end

-- The first kShownSaved saved accounts as a row of small buttons centred
-- under the account line; with none, the line that says so.
local function addSavedAccounts(flow, scene, size)
    local names = account.saved()
    if #names == 0 then
        scene:addChild(ui.label("no account saved on this device yet", 22, size.width / 2, 395, ui.colors.dim))
        return
    end
    scene:addChild(ui.label("saved on this device, tap one to log in:", 20, size.width / 2, 408, ui.colors.dim))
    local shown = math.min(#names, kShownSaved)
    for i = 1, shown do
        local position = i - 1
        local x = size.width / 2 + (i - (shown + 1) / 2) * 180
        local button = ui.button(shortName(names[i]), x, 368, 200, way(flow, "logging in as " .. names[i] .. "...",
            function(done) return account.loginSaved(position, done) end), kSavedColor)
        button:setScale(kSavedScale)
        buttons[#buttons + 1] = button
    end
end

function login.show(flow)
    local scene, size = ui.screen("登录 · Log in")
    local box = ui.panel(560, 330)
    box:setPosition(size.width / 2, 330)
    scene:addChild(box)
    scene:addChild(ui.label("account: demo-player", 30, size.width / 2, 440))
    buttons = {
        ui.button("Register", size.width / 2 - 180, 300, 160, way(flow, "registering...", account.register)),
        ui.button("Log in", size.width / 2, 300, 160, way(flow, "logging in...", account.login)),
        ui.button("Guest", size.width / 2 + 180, 300, 160, way(flow, "guest login...", account.guest),
            { r = 120, g = 150, b = 200 }),
    }
    addSavedAccounts(flow, scene, size)
    for _, button in ipairs(buttons) do scene:addChild(button) end
    status = ui.label("", 24, size.width / 2, 215, ui.colors.gold)
    scene:addChild(status)
    flow.snap("login")
end

return login
