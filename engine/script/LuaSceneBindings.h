#pragma once

#include <vector>

namespace eng {

struct BindingClass;

// The scene graph as scripts see it, in the "eng" table: nodes, layers,
// sprites, textures and their caches, the director. Part of
// engineBindingClasses().
const std::vector<const BindingClass*>& sceneBindingClasses();

// Lets nodes run the script handlers registered on them (registerScriptHandler)
// on the engine's Lua state.
void installNodeScriptEvents();

} // namespace eng
