-- The update part of the tour, against the update server the host points at
-- (MOBREL_UPDATE_URL, set by mobrel-devserver --updates DIR): fetch the
-- server's version and list files, compare the version with the installed
-- one, fetch the files of the list when it differs (each entry carries the
-- file's SHA-256 and size, so a damaged file never replaces an installed
-- one), record the new version, then load the updated script. CUpdate
-- fetches on a thread of its own and calls the functions named here on the
-- main thread, in a later frame.
local update = {}

local kCheckDir = "update-check/"
local kVersionFile = "update-version.txt"
local kFetchedFile = "update-fetched.txt"

local downloader, urlRoot, localRoot, serverVersion, finished, progress
local names = {}

local function say(text) print("[demo] update: " .. text) end

-- How far the update is, for the screen's bar: a percentage and a line.
local function report(percent, text)
    say(text)
    if progress then progress(percent, text) end
end

local function read_file(path)
    local file = io.open(path, "rb")
    if not file then return nil end
    local text = file:read("*a")
    file:close()
    return text
end

local function trimmed(text) return (text or ""):match("^%s*(.-)%s*$") end

local function stop(ok)
    local done = finished
    finished = nil
    if done then done(ok) end
end

local function installed_version()
    local recorded = trimmed(read_file(localRoot .. kVersionFile))
    return recorded ~= "" and recorded or CUpdate:GetCurVersionString()
end

-- The module loader prefers a downloaded copy to the packaged one.
local function show_news()
    package.loaded["publicscript.news"] = nil
    local news = require "publicscript.news"
    say("news: " .. news.headline())
    update.headline = news.headline()
end

-- Every failure of a task, reported once per error (a failed file twice):
-- the installed files stay as they were.
function update_re_check()
    if not finished then return end
    say("the update failed; the installed files stay as they were")
    stop(false)
end

function demo_update_checked(checkRoot)
    serverVersion = trimmed(read_file(checkRoot .. "version.txt"))
    local installed = installed_version()
    report(35, "the server has version " .. serverVersion .. ", this device " .. installed)
    if serverVersion == installed then
        report(100, "up to date, nothing to fetch")
        show_news()
        stop(true)
        return
    end
    local entries = {}
    names = {}
    for line in (read_file(checkRoot .. "filelist.txt") or ""):gmatch("[^\n]+") do
        entries[#entries + 1] = line
        names[#names + 1] = (line:match("^%x+ %d+ (.+)$") or line) .. "\n"
    end
    report(60, "fetching " .. #entries .. " changed files")
    downloader:Init()
    downloader:DownloadFilelist(entries, urlRoot, localRoot, "demo_update_fetched")
end

function demo_update_fetched()
    downloader:UpdateLocalVersion(localRoot .. kVersionFile, serverVersion)
    downloader:UpdateHadDownloadFiles(localRoot .. kFetchedFile, names)
    report(100, "version " .. serverVersion .. " installed: " .. trimmed(read_file(localRoot .. "data/motd.txt")))
    show_news()
    stop(true)
end

-- Starts the update; false when no update server was given. done(ok) is
-- called once it is over, onProgress(percent, text) (optional) as it goes.
function update.start(done, onProgress)
    progress = onProgress
    urlRoot = os.getenv("MOBREL_UPDATE_URL")
    if not urlRoot then return false end
    finished = done
    update.deadline = os.time() + 15
    downloader = CUpdate:GetInstance()
    localRoot = downloader:GetLocalRootFolder()
    downloader:Init()
    report(10, "asking " .. urlRoot .. "Resources/ for its version and file list")
    downloader:DownloadFilelist({ "version.txt", "filelist.txt" }, urlRoot, localRoot .. kCheckDir,
        "demo_update_checked")
    return true
end

function update.overdue()
    return finished ~= nil and os.time() > update.deadline
end

return update
