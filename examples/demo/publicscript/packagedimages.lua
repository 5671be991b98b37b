-- The packaged images. A device ships them inside the application package
-- and extracts them on the first start; the desktop host stands a zip in for
-- the package (./run demo passes build/demo-package.zip with --package). The
-- Java side extracts them in the background into the writable directory, so
-- later starts find them there.
local M = {}

local kProbe = "Image/sheet.png"

function M.check()
    if CCrossPlatform:IsFileExist(kProbe) then
        print("[demo] packaged images: already extracted (" .. kProbe .. " is in the writable directory)")
        return
    end
    print("[demo] packaged images: first start, extracting them from the package")
    CCrossPlatform:CheckReleaseApk()
end

return M
