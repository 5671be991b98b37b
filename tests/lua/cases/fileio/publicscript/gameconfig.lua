-- The file helpers of CFileIoFun.
local testkit = require "testkit"
local check = testkit.check

function _G_GET_CALLSTACK() return "" end

function launch()
    local items = CFileIoFun:loadXmlFile("data/items.plist")
    check(#items == 2, "two items: " .. #items)
    local sword = items[1]
    check(sword.name == "sword" and sword.price == 120 and sword.weight == 2.5, "scalars")
    check(sword.rare == true and sword.sold == false, "booleans")
    check(sword.added == "2013-05-01T12:00:00Z", "a date is its text")
    check(sword.icon == "\0ab", "data is its bytes")
    check(sword.tags[1] == "blade" and sword.tags[2] == "iron", "a nested array")
    check(sword.stats.attack == 9, "a nested dictionary")
    check(items[2].name == "shield", "the second item")
    local broken = CFileIoFun:loadXmlFile("data/broken.plist")
    check(type(broken) == "table" and #broken == 0, "a malformed file gives an empty array")
    check(#CFileIoFun:loadXmlFile("data/absent.plist") == 0, "a missing file gives an empty array")

    local text = CFileIoFun:getFileData("data/items.plist", "rb")
    check(text and text:sub(1, 5) == "<?xml", "getFileData reads through the search paths")
    check(CFileIoFun:getFileData("data/items.plist") == text, "the mode may be left out")
    check(CFileIoFun:getFileData("data/absent.txt", "rb") == nil, "nil for a missing file")

    local path = os.tmpname()
    check(CFileIoFun:isFileAccess(path), "a file that exists can be opened")
    CFileIoFun:removeFile(path)
    check(not CFileIoFun:isFileAccess(path), "a removed file cannot")
    check(not CFileIoFun:isFileAccess("data/items.plist"), "isFileAccess takes the path as given")

    testkit.finish("fileio")
end
