-- The game configuration: the native core runs this file first, then calls
-- the global function launch (publicscript/contract.lua). Settings live
-- here; the game itself lives in the modules required below.

game = {
    -- Every line the game prints starts with this, so that the game's own
    -- lines stand out among the native core's ("[qvr]...", "D/main: ...").
    tag = "[game]",
    -- The game server. mobrel-devserver sets MOBREL_GAME_HOST and
    -- MOBREL_GAME_PORT for the game it runs (`./run game DIR` runs it so);
    -- without a port the game stays offline.
    server_host = os.getenv("MOBREL_GAME_HOST") or "127.0.0.1",
    server_port = tonumber(os.getenv("MOBREL_GAME_PORT")),
    player_name = "new-player",
    version = 1,
}

-- Always name a module the same way: "publicscript.session" and
-- "publicscript/session" load the same file, but require keeps one entry
-- per spelling, so a second spelling runs the file a second time.
require "publicscript.contract"

-- MOBREL_SELFTEST=1 adds a check that plays one login and one echo with the
-- server and ends the run with the result.
if os.getenv("MOBREL_SELFTEST") then
    require "publicscript.selftest"
end
