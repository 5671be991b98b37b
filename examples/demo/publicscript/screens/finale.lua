-- The last screen: the lobby's assets released by the lifetime manager,
-- and a failed assertion, caught, that error.log keeps with its call stack.
local ui = require "publicscript.ui"

local finale = {}

local kLobbyAssets = require("publicscript.screens.lobby").assets

local function errorLogLines()
    local file = io.open(eng.getWritablePath() .. "error.log", "r")
    if not file then return { "(no error.log)" } end
    local lines = {}
    for line in file:lines() do
        print("[demo]   error.log | " .. line)
        -- The time of the entry changes from run to run; the rest does not.
        if #lines < 7 and line ~= "" and not line:find("%d%d:%d%d:%d%d") then
            lines[#lines + 1] = line
        end
    end
    file:close()
    return lines
end

-- Nothing shows the lobby's assets now: the manager releases those whose
-- life has passed.
local function loaded()
    local count = 0
    for _, name in ipairs(kLobbyAssets.names) do
        if eng.TextureCache.getTextureForKey(name) then count = count + 1 end
    end
    return count
end

local function releaseAssets()
    local before = loaded()
    sBaseFun:purgeCommonAssets(kLobbyAssets.life, #kLobbyAssets.names)
    local released = before - loaded()
    print("[demo] assets: " .. released .. " of the lobby's " .. before
        .. " loaded pictures released by the lifetime manager")
    return released
end

local function assertion()
    os.remove(eng.getWritablePath() .. "error.log")
    local ok, message = pcall(eng.assert, false, "the demo's deliberate assertion")
    print("[demo] assertion caught: " .. tostring(ok) .. ", " .. tostring(message))
    return errorLogLines()
end

function finale.show(flow)
    local scene, size = ui.screen("再见 · The end")
    local released = releaseAssets()
    scene:addChild(ui.label(released .. " lobby assets released by the lifetime manager", 26,
        size.width / 2, 470))
    scene:addChild(ui.label("error.log, after a caught assertion:", 26, size.width / 2, 410, ui.colors.gold))
    local box = ui.panel(860, 220, { r = 16, g = 22, b = 44 })
    box:setPosition(size.width / 2, 270)
    scene:addChild(box)
    scene:addChild(ui.textBox(table.concat(assertion(), "\n"), 18, 70, 370, 820, 200))
    flow.snap("finale")
    flow.finish(0)
end

return finale
