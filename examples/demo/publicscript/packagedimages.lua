-- The packaged images. A device ships them inside the application package
-- and extracts them on the first start; the desktop host stands a zip in for
-- the package (./run demo passes build/demo-package.zip with --package). The
-- Java side extracts them in the background into the writable directory, so
-- later starts find them there.
local M = {}

local kProbe = "Image/sheet.png"

-- True when they are in the writable directory.
function M.ready()
    return CCrossPlatform:IsFileExist(kProbe)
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
