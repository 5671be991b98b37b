-- Runs from a packed copy of this folder: every module here, this one
-- included, is loaded through the game's searcher.
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

function launch()
    local helper = require "publicscript.lib.helper"
    check(helper.answer == 42, "a packed module in a subdirectory")
    local again = require "publicscript/lib/helper.lua"
    check(again ~= helper and again.answer == 42, "the path form names the same file")
    check(#helper.big == 300000, "a module larger than its packed stream: " .. #helper.big)

    local found, missing = pcall(require, "publicscript.no_such")
    check(not found and missing:find("module 'publicscript.no_such' not found", 1, true),
          "a missing module is not found: " .. tostring(missing))

    local compiled, broken = pcall(require, "publicscript.broken")
    local expected = "error loading module publicscript.broken from file publicscript/broken.lua :\n\t"
        .. "publicscript/broken.lua:2:"
    check(not compiled and broken:find(expected, 1, true),
          "a compile error names module and file: " .. tostring(broken))

    testkit.finish("packed")
end
