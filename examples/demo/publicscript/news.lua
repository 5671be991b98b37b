-- The news the demo shows. The application package ships this first
-- version; the update server (examples/demo-updates) has a newer one, which
-- the update step fetches into the writable directory, where the module
-- loader finds it before the packaged copy.
local news = {}

function news.headline()
    return "version 1.0.0 as shipped in the package"
end

return news
