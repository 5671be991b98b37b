-- The table-view layers from scripts, with touches through the host: a
-- magnifying list of script cells (fills, the select and movedin events,
-- tap targets, a drag that snaps to the next cell), a centre-snapping list,
-- the plain list's scrolled handler, and an event function that removes
-- its layer while it is told of a selection.
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local fills, events, taps, scrolled = {}, {}, {}, {}
local function fn(f) return CallFunManager:setFunction(f) end
local function note(list, text) list[#list + 1] = text end
local function has(list, text)
    for _, v in ipairs(list) do if v == text then return true end end
    return false
end

local magnifying, snapping, plain, removing

-- 80-point cells, 120 when selected, across a 300 x 120 view at (100, 100).
local function newMagnifying(scene)
    local layer = TableViewNLayer:create()
    layer:setCellSize({width = 80, height = 80}, {width = 120, height = 120})
    layer:registScriptCellCreateHandler(fn(function(cell, idx)
        note(fills, tolua.type(cell) .. " " .. idx)
        if cell:getChildByTag(5) == nil then
            local label = eng.Node:create()
            label:setTag(5)
            cell:addChild(label)
        end
    end))
    layer:setNumberOfCell(20)
    layer:registScriptHandler(fn(function(e)
        note(events, e.name .. " " .. tostring(e.idx) .. " " .. tostring(e.oldidx))
    end))
    check(layer:createTableView(0, {width = 300, height = 120}), "createTableView")
    layer:registScriptEvent({x = 0, y = 0, width = 40, height = 120},
        fn(function(idx) note(taps, "left " .. idx) end))
    layer:setPosition(100, 100)
    scene:addChild(layer)
    return layer
end

function launch()
    local scene = eng.Scene:create()
    magnifying = newMagnifying(scene)
    local list = magnifying:getTableView()
    check(tolua.type(list) == "eng.TableViewN", "the table's type: " .. tolua.type(list))
    check(TableViewNLayer:getTableview(magnifying) == list, "getTableview")
    check(#fills >= 3 and fills[1] == "eng.TableViewCell 0", "cells filled: " .. tostring(fills[1]))
    check(has(events, "select 0 nil"), "cell 0 selected, no old cell")
    check(has(events, "movedin 0 nil"), "cell 0 grew")
    eng.Director.runWithScene(scene)
    host.on_frame(function(frame)
        if frame == 1 then
            -- Cell 0 spans 0 to 120 of the view: (110, 150) is 10 points into it.
            host.touch("began", 1, 110, 150)
            host.touch("ended", 1, 110, 150)
        elseif frame == 2 then
            check(has(taps, "left 0"), "the tap target ran with the index")
            events = {}
            -- Drag 60 points to the left, the last step 4: the window's centre
            -- ends over cell 0 still, 20 points or more past its centre.
            host.touch("began", 2, 300, 150)
            host.touch("moved", 2, 290, 150)
            host.touch("moved", 2, 244, 150)
            host.touch("moved", 2, 240, 150)
            host.touch("ended", 2, 240, 150)
        elseif frame == 30 then
            local selected = magnifying:getTableView():getSelectedCell()
            check(selected ~= nil and selected:getIdx() == 1, "the flick moved on to cell 1")
            check(has(events, "select 1 0"), "select 1 from 0: " .. table.concat(events, ", "))
            local reused = #fills
            magnifying:getTableView():setContentOffset({x = -800, y = 0})
            check(#fills > reused, "scrolling fills cells again")

            snapping = TableViewExLayer:createEx2(fn(function(cell, idx) end), 10, 0,
                {width = 300, height = 60}, fn(function(e)
                    note(events, "ex " .. e.name .. " " .. tostring(e.idx))
                end), {width = 100, height = 60})
            snapping:setPosition(100, 300)
            eng.Director.getRunningScene():addChild(snapping)
            check(tolua.type(snapping:getTableView()) == "eng.TableViewEx", "TableViewEx")
            check(has(events, "ex select 0"), "the first cell selected")
            -- Only a cell in use can be selected: cell 4 comes into view first.
            snapping:getTableView():setContentOffset({x = -250, y = 0})
            snapping:setSelectCell(4, false)
            check(snapping:getTableView():getContentOffset().x == -300, "cell 4 centred")

            plain = TableViewLayer:createEx(fn(function(cell, idx) end), 1,
                {width = 100, height = 120}, {width = 100, height = 40}, 30)
            plain:registerEventScriptHandler(
                CallFunManager:getFunction(fn(function(t) note(scrolled, t) end)), 0)
            plain:setPosition(500, 100)
            eng.Director.getRunningScene():addChild(plain)
            host.touch("began", 3, 550, 150)
            host.touch("moved", 3, 550, 170)
            host.touch("moved", 3, 550, 190)
            host.touch("ended", 3, 550, 190)
        elseif frame == 31 then
            check(#scrolled > 0 and scrolled[1] == 0, "the scrolled handler got 0")
            -- An event function that takes its own layer out of the scene.
            removing = newMagnifying(eng.Director.getRunningScene())
            removing:setPosition(100, 450)
            removing:registScriptHandler(fn(function(e)
                if e.name == "select" then removing:removeFromParent() end
            end))
            host.touch("began", 4, 300, 500)
            host.touch("moved", 4, 260, 500)
            host.touch("moved", 4, 200, 500)
            host.touch("ended", 4, 200, 500)
        elseif frame == 32 then
            check(removing:getParent() == nil, "the event function removed its layer")
            magnifying:removeFromParent()
            snapping:removeFromParent()
            plain:removeFromParent()
            collectgarbage()
        elseif frame == 34 then
            testkit.finish("table layers")
        end
    end)
end
