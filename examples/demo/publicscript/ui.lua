-- The demo's building blocks: panels and buttons from one nine-part image,
-- labels, and the screen every page starts from.
local images = require "publicscript.packagedimages"

local ui = {}

ui.font = "sans-serif"
ui.colors = {
    sky = { r = 24, g = 36, b = 72, a = 255 },
    ground = { r = 40, g = 90, b = 60, a = 255 },
    panel = { r = 52, g = 70, b = 120 },
    button = { r = 230, g = 160, b = 40 },
    text = { r = 240, g = 240, b = 250 },
    gold = { r = 255, g = 220, b = 90 },
    dim = { r = 170, g = 180, b = 205 },
}

local kPanelInsets = { x = 10, y = 10, width = 12, height = 12 }

-- A rounded box of any size, tinted.
function ui.panel(width, height, color)
    local box = eng.Scale9Sprite:create(images.path("panel.png"), { x = 0, y = 0, width = 32, height = 32 }, kPanelInsets)
    box:setPreferredSize({ width = width, height = height })
    box:setColor(color or ui.colors.panel)
    return box
end

function ui.label(text, size, x, y, color)
    local label = eng.LabelTTF:create(text, ui.font, size)
    label:setPosition(x, y)
    label:setColor(color or ui.colors.text)
    return label
end

-- A label of fixed width, aligned left from (x, y), its top there.
function ui.textBox(text, size, x, y, width, height)
    local label = eng.LabelTTF:create(text, ui.font, size, { width = width, height = height }, 0, 0)
    label:setAnchorPoint({ x = 0, y = 1 })
    label:setPosition(x, y)
    label:setColor(ui.colors.text)
    return label
end

-- The outlined title at the top of a screen.
function ui.title(text)
    local size = eng.Director.getWinSize()
    local title = LabelFX:create(text, ui.font, 48, { width = 0, height = 0 }, 1, 1, 3,
        { r = 10, g = 16, b = 40, a = 255 })
    title:setColor(ui.colors.gold)
    title:setPosition(size.width / 2, size.height - 60)
    return title
end

-- A push button calling onTap(button) on a tap.
function ui.button(text, x, y, width, onTap, color)
    local label = eng.LabelTTF:create(text, ui.font, 28)
    local back = ui.panel(width, 64, color or ui.colors.button)
    local button = eng.ControlButton:create(label, back)
    button:setPreferredSize({ width = width, height = 64 })
    button:setZoomOnTouchDown(false)
    button:setPosition(x, y)
    button:registerControlEventHandler(function(control) onTap(control) end,
        eng.Control.EVENT_TOUCH_UP_INSIDE)
    return button
end

-- A fresh scene with the sky and the ground, made the running one.
function ui.screen(title)
    local size = eng.Director.getWinSize()
    local scene = eng.Scene:create()
    scene:addChild(eng.LayerColor:create(ui.colors.sky))
    scene:addChild(eng.LayerColor:create(ui.colors.ground, size.width, 90))
    if title then scene:addChild(ui.title(title)) end
    if eng.Director.getRunningScene() then
        eng.Director.replaceScene(scene)
    else
        eng.Director.runWithScene(scene)
    end
    return scene, size
end

return ui
