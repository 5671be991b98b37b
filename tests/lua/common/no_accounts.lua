-- For cases of a game without accounts: the configuration the account object
-- reads back right after the configuration script (no account server, no
-- distribution platform), so that start-up reports no missing function.
function G_GetConfig() return nil end
for _, platform in ipairs({ "G_Is91Platform", "G_IsPPPlatform", "G_IsTBTPlatform",
    "G_IsJYPlatform", "G_IsYDPlatform", "G_IsYDAPPPlatform" }) do
    _G[platform] = function() return false end
end
