-- The chat: lines from every player on the game server, the other players'
-- included (./run demo brings a second one, a chat bot). The player greets
-- whoever welcomes them; once someone answers, the player leaves.
local ui = require "publicscript.ui"
local online = require "publicscript.online"

local chat = {}

local kLines = 8
local kGreeting = "hello, everyone"

local lines, board

local function speaker(from)
    if from == 0 then return "server" end
    if from == online.player() then return "me" end
    return "player " .. from
end

local function show(text)
    lines[#lines + 1] = text
    if #lines > kLines then table.remove(lines, 1) end
    board:setString(table.concat(lines, "\n"))
end

local function leaveSoon(flow)
    flow.snap("chat", 20)
    flow.after(40, function() online.leave() end)
end

function chat.show(flow)
    local scene, size = ui.screen("聊天 · Chat")
    local box = ui.panel(760, 360, { r = 16, g = 22, b = 44 })
    box:setPosition(size.width / 2, 330)
    scene:addChild(box)
    lines = {}
    board = ui.textBox("", 24, size.width / 2 - 350, 490, 700, 330)
    scene:addChild(board)
    local greeted, answered = false, false
    local started = online.start({
        line = function(from, text)
            show(speaker(from) .. ": " .. text)
            if from == 0 or from == online.player() then return end
            if not greeted then
                greeted = true
                online.send(kGreeting)
            elseif not answered then
                answered = true
                leaveSoon(flow)
            end
        end,
        closed = function() flow.go("finale") end,
    })
    if not started then
        show("no game server given (MOBREL_GAME_PORT)")
        flow.snap("chat")
        flow.after(30, function() flow.go("finale") end)
    end
end

return chat
