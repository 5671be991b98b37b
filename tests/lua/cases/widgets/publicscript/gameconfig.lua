-- Widgets from a script: radio buttons of a named group tapped through
-- host.touch (single select, the sound before each forwarded event), a
-- modal layer that blocks them, a boundary watch moved across its
-- boundaries, and groups and handlers made and released again.
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local C = eng.Control
local heard = {}
local function note(text) heard[#heard + 1] = text end
local radios = {}
local modal, watch, container

local function region(x, y)
    return eng.Scale9Sprite:create("images/sheet.png", {x = x, y = y, width = 40, height = 40},
        {x = 0, y = 0, width = 0, height = 0})
end

local function makeRadio(name, x, group)
    local radio = ControlRadio:create(region(0, 0), region(40, 0))
    radio:setPosition(x, 320)
    radio:setSingleSelect(true)
    radio:setGroup(group)
    -- Forwarded through CUISystem: the sound first, then the node's handler.
    radio:registerScriptHandler(function(event)
        if type(event) == "number" then note(name .. ":" .. event) end
    end)
    local forward = CallFunManager:getFunction(CallFunManager:setFunction(function(sender, event)
        CUISystem:new():onHandleControlEvent(sender, event)
    end))
    CUISystem:registControlEventHandler(radio, forward, C.EVENT_VALUE_CHANGED)
    radios[name] = radio
    return radio
end

local function build(scene)
    local group = CUISystem:getRadioGroup("tabs")
    check(CUISystem:getRadioGroup("tabs") == group, "one group per name")
    scene:addChild(makeRadio("a", 200, group))
    scene:addChild(makeRadio("b", 400, group))
    CUISystem:registControlSoundEffect(CallFunManager:setFunction(function(node)
        note("sound")
    end))

    container = eng.Node:create()
    scene:addChild(container)
    watch = CheckMoveLayer:create()
    container:addChild(watch)
    watch:RegistXRect({100, 200}, CallFunManager:setFunction(function(x, y)
        note("crossed:" .. x .. "," .. y)
    end))
end

function launch()
    local scene = eng.Scene:create()
    build(scene)
    eng.Director.runWithScene(scene)
    host.on_frame(function(frame)
        if frame == 1 then
            host.touch("began", 1, 200, 320)
            host.touch("ended", 1, 200, 320)
        elseif frame == 2 then
            check(radios.a:isSelected(), "a selected by the tap")
            host.touch("began", 1, 400, 320)
            host.touch("ended", 1, 400, 320)
        elseif frame == 3 then
            check(radios.b:isSelected() and not radios.a:isSelected(), "b took over")
            modal = CModalDialogLayer:node()
            scene:addChild(modal)
        elseif frame == 4 then
            host.touch("began", 1, 200, 320)
            host.touch("ended", 1, 200, 320)
        elseif frame == 5 then
            check(radios.b:isSelected(), "the modal layer kept the tap from a")
            modal:removeFromParent()
            container:setPosition(150, 0)
        elseif frame == 6 then
            container:setPosition(250, 3)
        elseif frame == 7 then
            container:setPosition(50, 0)
        elseif frame == 8 then
            print("widgets heard: " .. table.concat(heard, " "))
            check(table.concat(heard, " ") == "sound a:256 sound a:256 sound b:256 "
                .. "crossed:150,0 crossed:250,3 crossed:50,0", "events, sounds and crossings")
            -- Made and released again: nothing of them stays behind.
            for i = 1, 20 do
                local group = CRadioGrounp:create("scratch" .. i)
                local radio = ControlRadio:create(region(0, 0))
                radio:setGroup(group)
                group:release()
                CUISystem:registControlSoundEffect(CallFunManager:setFunction(function() end))
            end
            CUISystem:releaseRadioGroup("tabs")
            CUISystem:new():unregistControlSoundEffect()
            testkit.finish("widgets")
        end
    end)
end
