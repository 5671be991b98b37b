-- The lobby: the player's masked portrait, tabs of radio buttons in one
-- group, a clipped strip of hue-rotated coins for the chosen tab, and a
-- modal dialog before the game starts.
local ui = require "publicscript.ui"
local images = require "publicscript.packagedimages"

local lobby = {}

-- The lobby's own pictures, handed to the lifetime manager: it releases
-- them once nothing shows them and ten minutes have passed, or when the
-- last screen purges the assets of that life.
lobby.assets = { names = {}, life = 600 }

local function trackAssets()
    lobby.assets.names = { images.path("portrait.png"), images.path("mask.png") }
    for _, name in ipairs(lobby.assets.names) do
        sBaseFun:addToResourceManager(name, 0, lobby.assets.life)
    end
end

local kTabs = { "Heroes 英雄", "Items 物品", "Friends 好友" }
local kGroup = "lobby-tabs"
local kCoins = 9
local kStrip = { width = 520, height = 120 }

local strip

-- The coins of a tab in three colours from the tab's part of the colour
-- wheel (coins of one hue draw together); the view cuts the first and the
-- last in half.
local function fillStrip(tab)
    strip:removeAllChildren()
    for i = 0, kCoins - 1 do
        local coin = SpriteWithHue:createWithSpriteFrameName("coin.png")
        coin:setHue((tab - 1) * 2.1 + (i % 3) * 0.7)
        coin:setPosition(-10 + i * 68, kStrip.height / 2)
        strip:addChild(coin)
    end
end

local function portrait()
    local frame = ui.panel(150, 150, ui.colors.gold)
    local masked = MaskSprite:create(eng.Sprite:create(images.path("mask.png")),
        eng.Sprite:create(images.path("portrait.png")), false, { x = 0, y = 0 })
    masked:setScale(2.2)
    masked:setPosition(75, 75)
    frame:addChild(masked)
    local ship = eng.Sprite:createWithSpriteFrameName("ship.png")
    ship:setPosition(75, 60)
    frame:addChild(ship)
    return frame
end

local function tabs(scene, size)
    local group = CUISystem:getRadioGroup(kGroup)
    local radios = {}
    for i, text in ipairs(kTabs) do
        local title = eng.LabelTTF:create(text, ui.font, 24)
        local radio = ControlRadio:create(ui.panel(180, 56, ui.colors.button),
            ui.panel(180, 56, { r = 36, g = 48, b = 90 }), title, 1)
        radio:setPreferredSize({ width = 180, height = 56 })
        radio:setSingleSelect(true)
        radio:setGroup(group)
        radio:setPosition(size.width / 2 + 110 + (i - 2) * 190, 450)
        radio:registerControlEventHandler(function(control)
            if control:isSelected() then
                print("[demo] lobby: tab " .. text)
                fillStrip(i)
            end
        end, eng.Control.EVENT_VALUE_CHANGED)
        scene:addChild(radio)
        radios[i] = radio
    end
    radios[1]:setSelected(true)
end

local function dialog(scene, size, flow)
    local modal = CModalDialogLayer:node()
    modal:addChild(eng.LayerColor:create({ r = 0, g = 0, b = 0, a = 150 }), 0)
    local box = ui.panel(460, 260, { r = 60, g = 80, b = 140 })
    box:setPosition(size.width / 2, size.height / 2)
    modal:addChild(box, 1)
    local question = LabelFX:create("准备好了吗? Ready?", ui.font, 34, { width = 0, height = 0 }, 1, 1, 2,
        { r = 0, g = 0, b = 0, a = 255 })
    question:setPosition(size.width / 2, size.height / 2 + 60)
    modal:addChild(question, 2)
    local go = eng.MenuItemLabel:create(eng.LabelTTF:create("Go!", ui.font, 34))
    go:registerScriptTapHandler(function()
        -- The group holds its radios until it is emptied.
        CUISystem:releaseRadioGroup(kGroup)
        flow.go("play")
    end)
    local later = eng.MenuItemLabel:create(eng.LabelTTF:create("Later", ui.font, 34))
    later:registerScriptTapHandler(function() modal:removeFromParent() end)
    local menu = eng.Menu:create({ go, later })
    menu:alignItemsHorizontallyWithPadding(80)
    menu:setPosition(size.width / 2, size.height / 2 - 50)
    modal:addChild(menu, 2)
    modal:SetMenu(menu)
    scene:addChild(modal, 10)
    flow.snap("dialog")
end

function lobby.show(flow)
    local scene, size = ui.screen("大厅 · Lobby")
    trackAssets()
    local picture = portrait()
    picture:setPosition(130, 400)
    scene:addChild(picture)
    scene:addChild(ui.label(require("publicscript.account").user(), 24, 130, 300))
    local view = ScissorView:create(kStrip)
    view:setPosition(size.width / 2 - kStrip.width / 2 + 110, 270)
    local back = eng.LayerColor:create({ r = 16, g = 22, b = 44, a = 255 }, kStrip.width, kStrip.height)
    view:addChild(back)
    strip = eng.Node:create()
    view:addChild(strip)
    scene:addChild(view)
    tabs(scene, size)
    scene:addChild(ui.button("Play", size.width / 2 + 110, 180, 220, function()
        dialog(scene, size, flow)
    end))
    flow.snap("lobby", 40)
end

return lobby
