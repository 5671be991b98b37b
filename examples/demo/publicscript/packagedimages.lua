-- The packaged images. A device ships them inside the application package
-- and extracts them on the first start; the desktop host stands a zip in for
-- the package (./run demo passes build/demo-package.zip with --package). The
-- Java side extracts them in the background into the writable directory, so
-- later starts find them there. The screens load them from there; without a
-- package, from the script root's images/.
local M = {}

local kProbe = "Image/sheet.png"
local extracted = false

-- True when they are in the writable directory.
function M.ready()
    extracted = extracted or CCrossPlatform:IsFileExist(kProbe)
    return extracted
end

-- Where the screens load the image of that name from.
function M.path(name)
    if extracted then return eng.getWritablePath() .. "Image/" .. name end
    return "images/" .. name
end

-- Starts the extraction unless it was done on an earlier start; returns
-- "ready" or "extracting".
function M.check()
    if M.ready() then
        print("[demo] packaged images: already extracted (" .. kProbe .. " is in the writable directory)")
        return "ready"
    end
    print("[demo] packaged images: first start, extracting them from the package")
    CCrossPlatform:CheckReleaseApk()
    return "extracting"
end

return M
