-- A table view served by script handlers: 100 rows of 200 x 20 in a view of
-- 200 x 100 make only the cells in view, a scroll reuses recycled cells, a
-- tap reports its cell and the point in it, a handler may remove its table;
-- bad answers fall back (0 cells, 0 x 0, an empty cell) and a raising
-- handler counts as a script error (two in this run, on purpose).
require "no_accounts"
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

local T = eng.TableView
local rows = 100
local created, recycled, highlighted = 0, 0, 0
local tapped

local function serveRows(table)
    table:registerScriptHandler(function() return rows end, T.NUMBER_OF_CELLS)
    table:registerScriptHandler(function() return 200, 20 end, T.CELL_SIZE)
    table:registerScriptHandler(function(t, idx)
        local cell = t:dequeueCell()
        if not cell then
            cell = eng.TableViewCell:create()
            created = created + 1
        end
        return cell
    end, T.CELL_AT_INDEX)
    table:registerScriptHandler(function(t, cell, x, y)
        tapped = {t = t, idx = cell:getIdx(), x = x, y = y}
    end, T.CELL_TOUCHED)
    table:registerScriptHandler(function() highlighted = highlighted + 1 end, T.CELL_HIGHLIGHT)
    table:registerScriptHandler(function() recycled = recycled + 1 end, T.CELL_WILL_RECYCLE)
end

-- Fills the table from its handlers with the container at offset y.
local function show(table, y)
    table:reloadData()
    table:setContentOffset({x = 0, y = y})
end

local function newTable(scene)
    local table = T:create({width = 200, height = 100})
    table:setPosition(100, 100)
    scene:addChild(table)
    return table
end

-- Each case answers one kind badly; the table must still stand.
local function checkBadAnswers(scene)
    local cases = {
        {kind = "count", answer = function() return -1 end},
        {kind = "count", answer = function() return 2.5 end},
        {kind = "count", answer = function() return "3" end},
        {kind = "count", answer = function() return nil end},
        {kind = "count", answer = function() return math.huge end},
        {kind = "count", answer = function() return 0 / 0 end},
        {kind = "size", answer = function() return nil end},
        {kind = "size", answer = function() return -1, 10 end},
        {kind = "size", answer = function() return 10 end},
        {kind = "size", answer = function() return "a", 10 end},
        {kind = "cell", answer = function() return nil end},
        {kind = "cell", answer = function() return 5 end},
        {kind = "cell", answer = function() return eng.Node:create() end},
        {kind = "cell", answer = function() return {} end},
    }
    for i, case in ipairs(cases) do
        local table = newTable(scene)
        table:registerScriptHandler(function() return 3 end, T.NUMBER_OF_CELLS)
        table:registerScriptHandler(function() return 200, 20 end, T.CELL_SIZE)
        table:registerScriptHandler(function() return eng.TableViewCell:create() end,
            T.CELL_AT_INDEX)
        local kinds = {count = T.NUMBER_OF_CELLS, size = T.CELL_SIZE, cell = T.CELL_AT_INDEX}
        table:registerScriptHandler(case.answer, kinds[case.kind])
        table:reloadData()
        if case.kind == "count" then
            check(table:cellAtIndex(0) == nil, "case " .. i .. ": a bad count is 0 cells")
        elseif case.kind == "cell" then
            local cell = table:cellAtIndex(0)
            check(cell ~= nil and cell:getIdx() == 0, "case " .. i .. ": an empty cell stands in")
        end
        table:removeFromParent()
    end
end

local main

function launch()
    local scene = eng.Scene:create()
    main = newTable(scene)
    serveRows(main)
    -- Filled after creation: the offset of the empty table is brought back
    -- inside the range of the filled one.
    main:reloadData()
    check(main:getContentOffset().y == 0, "offset inside the range: " .. main:getContentOffset().y)
    eng.Director.runWithScene(scene)
    host.on_frame(function(frame)
        if frame == 1 then
            check(created >= 5 and created <= 6, "only the cells in view: " .. created)
            local before = created
            check(main:cellAtIndex(0) ~= nil and main:cellAtIndex(5) == nil, "rows 0 to 4 in view")
            for step = 1, 20 do main:setContentOffset({x = 0, y = -20 * step}) end
            check(recycled >= 20, "cells leaving the view are recycled: " .. recycled)
            check(created <= before + 1, "a scroll reuses cells: " .. created)
            -- Container y 410 is row 20 (bottom-up), 10 points into it.
            host.touch("began", 1, 150, 110)
            host.touch("ended", 1, 150, 110)
        elseif frame == 2 then
            check(tapped ~= nil, "the tap reached the handler")
            if tapped then
                check(tapped.t == main, "the handler gets its table")
                print(string.format("tapped %d at %g %g", tapped.idx, tapped.x, tapped.y))
                check(tapped.idx == 20 and tapped.x == 50 and tapped.y == 10, "the cell and point")
            end
            check(highlighted == 1, "the touched cell was highlighted")
            checkBadAnswers(eng.Director.getRunningScene())
            -- A handler that removes its table mid-tap, then one that raises.
            main:registerScriptHandler(function(t) t:removeFromParent() end, T.CELL_TOUCHED)
            host.touch("began", 2, 150, 110)
            host.touch("ended", 2, 150, 110)
        elseif frame == 3 then
            check(main:getParent() == nil, "the handler removed its table")
            local other = newTable(eng.Director.getRunningScene())
            serveRows(other)
            other:registerScriptHandler(function() error("no rows on purpose") end,
                T.NUMBER_OF_CELLS)
            other:reloadData()
            check(other:cellAtIndex(0) == nil, "a raising count is 0 cells")
            serveRows(other)
            other:registerScriptHandler(function() error("bad tap on purpose") end,
                T.CELL_TOUCHED)
            show(other, -400)
            host.touch("began", 3, 150, 110)
            host.touch("ended", 3, 150, 110)
        elseif frame == 4 then
            testkit.finish("table view")
        end
    end)
end
