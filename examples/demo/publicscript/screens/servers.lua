-- The server list: the magnifying table, whose cards grow as they near the
-- selection window at its left end; a released drag snaps the nearest
-- server into the window and selects it. "Enter" logs in to the selected
-- server.
local ui = require "publicscript.ui"
local account = require "publicscript.account"

local servers = {}

local kServers = {
    { name = "s1-azure", title = "蓝海", english = "Azure Sea", load = "quiet" },
    { name = "s2-ember", title = "余烬", english = "Ember Peak", load = "busy" },
    { name = "s3-jade", title = "翡翠", english = "Jade Hills", load = "new" },
    { name = "s4-frost", title = "霜原", english = "Frost Plain", load = "full" },
    { name = "s5-dune", title = "沙丘", english = "Dune Road", load = "quiet" },
    { name = "s6-mist", title = "雾林", english = "Mist Wood", load = "busy" },
}
local kNormal = { width = 150, height = 150 }
local kSelected = { width = 210, height = 210 }
local kView = { width = 800, height = 220 }

local chosen = 1
local choiceLabel, flow
-- The table selects its first card as it is made; the player's choices come
-- after.
local built = false

-- Cells are made at the selected size; the table scales them down.
local function fillCell(cell, idx)
    local server = kServers[idx + 1]
    if not server then return end
    cell:removeAllChildren()
    local middle = kSelected.width / 2
    local back = ui.panel(kSelected.width - 14, kSelected.height - 14, { r = 70, g = 96, b = 160 })
    back:setPosition(middle, kSelected.height / 2)
    cell:addChild(back)
    cell:addChild(ui.label(tostring(idx + 1), 64, middle, 140, ui.colors.gold))
    cell:addChild(ui.label(server.title, 34, middle, 80))
    cell:addChild(ui.label(server.english .. " · " .. server.load, 20, middle, 40, ui.colors.dim))
end

local function onEvent(event)
    if event.name == "select" and event.idx then
        chosen = event.idx + 1
        choiceLabel:setString("selected: " .. kServers[chosen].english)
        print("[demo] server list: selected " .. kServers[chosen].name)
        if built then flow.snap("servers", 40) end
    end
end

local function serverList(size)
    local layer = TableViewNLayer:new()
    layer:setCellSize(kNormal, kSelected)
    layer:registScriptCellCreateHandler(CallFunManager:setFunction(fillCell))
    layer:setNumberOfCell(#kServers)
    layer:registScriptHandler(CallFunManager:setFunction(onEvent))
    layer:createTableView(0, kView)
    layer:setAdjustCellPosition(true)
    local table = layer:getTableView()
    table:setPosition(size.width / 2 - kView.width / 2, 290)
    return layer
end

local function enter(button)
    button:setEnabled(false)
    local server = kServers[chosen]
    choiceLabel:setString("entering " .. server.english .. "...")
    local started = account.enterServer(server.name, function(ok)
        if ok then
            flow.go("lobby")
        else
            choiceLabel:setString("the game server refused the login")
            button:setEnabled(true)
        end
    end)
    if not started then flow.go("lobby") end
end

function servers.show(theFlow)
    flow = theFlow
    built = false
    local scene, size = ui.screen("选择服务器 · Servers")
    choiceLabel = ui.label("selected: " .. kServers[chosen].english, 28, size.width / 2 - 120, 220, ui.colors.gold)
    scene:addChild(serverList(size))
    built = true
    scene:addChild(choiceLabel)
    scene:addChild(ui.label("drag the cards: the nearest one snaps into the window", 22, size.width / 2,
        540, ui.colors.dim))
    scene:addChild(ui.button("Enter", size.width / 2 + 250, 220, 200, function(button)
        enter(button)
    end))
end

return servers
