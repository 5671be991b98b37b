#pragma once

// The stack check of the native/script boundaries: a binding must push
// exactly the results it returns, and a call into scripts must leave the
// stack as it found it. A slot too many or too few shows up far from its
// cause (a wrong value read by the next caller, a slow overflow), so debug
// and sanitizer builds (MOBREL_LUA_STACK_CHECK) check every crossing and
// stop at the one that got it wrong; other builds compile the check out.

struct lua_State;

namespace eng {

#if defined(MOBREL_LUA_STACK_CHECK)
constexpr bool kLuaStackChecked = true;
#else
constexpr bool kLuaStackChecked = false;
#endif

// Writes "[LUA STACK] <where> left the stack unbalanced: top <found>,
// expected <expectedTop>" on standard error and aborts when the top differs.
void requireLuaStackTop(lua_State* state, int expectedTop, const char* where);

// requireLuaStackTop in checked builds, nothing otherwise.
inline void checkLuaStackTop(lua_State* state, int expectedTop, const char* where) {
    if constexpr (kLuaStackChecked) requireLuaStackTop(state, expectedTop, where);
}

} // namespace eng
