/*
 * Ties a registry function's lifetime to shared ownership: adopt pairs the id with the current Lua
 * state, and the last owner's destructor releases it.
 */
#include "engine/script/LuaScriptHandle.h"

#include "engine/script/LuaEngine.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaStack.h"

namespace eng {

std::shared_ptr<LuaScriptHandle> LuaScriptHandle::adopt(int handler) {
    lua_State* state = LuaEngine::getInstance()->getLuaStack()->getLuaState();
    return std::shared_ptr<LuaScriptHandle>(new LuaScriptHandle(handler, state));
}

LuaScriptHandle::~LuaScriptHandle() {
    // existingInstance may yield null, in which case there is nothing to release.
    LuaEngine* engine = LuaEngine::existingInstance();
    if (engine && engine->getLuaStack()->getLuaState() == m_state)
        LuaHandlerRegistry::remove(m_state, m_handler);
}

void LuaScriptHandle::run(int numArgs) const {
    LuaEngine::getInstance()->getLuaStack()->executeFunctionByHandler(m_handler, numArgs);
}

} // namespace eng
