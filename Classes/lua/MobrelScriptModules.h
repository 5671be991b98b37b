#pragma once

// Opens what the game's scripts stand on, on the engine's Lua state, in
// this order: the binding module "mobrel", its hand-kept part
// (CallFunManager) and the module loader for packed and downloaded scripts.
// Main thread only, once per state, before the first game script runs.
void OpenMobrelScriptModules();
