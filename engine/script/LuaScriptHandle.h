#pragma once

#include <memory>

struct lua_State;

namespace eng {

// Ownership of a Lua function stored in the script-handler registry by a
// native callback (an action's call, a node's update): the function is
// released when the last copy of the callback goes, if the Lua state is
// still open.
class LuaScriptHandle {
public:
    static std::shared_ptr<LuaScriptHandle> adopt(int handler);
    ~LuaScriptHandle();
    LuaScriptHandle(const LuaScriptHandle&) = delete;
    LuaScriptHandle& operator=(const LuaScriptHandle&) = delete;

    int handler() const { return m_handler; }
    // Runs the function with the numArgs arguments already pushed.
    void run(int numArgs) const;

private:
    LuaScriptHandle(int handler, lua_State* state) : m_handler(handler), m_state(state) {}
    int m_handler;
    // The state the function is stored in; a later state has other ids.
    lua_State* m_state;
};

} // namespace eng
