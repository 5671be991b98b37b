-- The news the demo shows, as the update server publishes it: fetched by the
-- update step into the writable directory, where the module loader finds it
-- before the copy in the application package.
local news = {}

function news.headline()
    return "version 1.1.0, fetched from the update server"
end

return news
