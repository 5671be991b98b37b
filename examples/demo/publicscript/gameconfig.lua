-- The demo game's configuration script: the native core runs it first, then
-- calls the global function "launch". The rest of the game lives in modules
-- loaded from here.
require "publicscript.contract"
require "publicscript.account"
require "publicscript.flow"
