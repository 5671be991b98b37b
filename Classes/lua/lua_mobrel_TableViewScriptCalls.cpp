/*
 * Turns native table events into calls of Lua functions. Both entry points first get the script
 * stack and give up when there is none, then push their arguments and hand the engine the handler
 * id with the number of arguments pushed.
 */
#include "Classes/lua/lua_mobrel_TableViewScriptCalls.h"

#include <lua.hpp>

#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaValue.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Null for a handler of 0 or below as well as without an engine, so callers need just one check
// before touching Lua.
eng::LuaStack* scriptStack(int handler) {
    eng::LuaEngine* engine = eng::LuaEngine::existingInstance();
    return handler > 0 && engine ? engine->getLuaStack() : nullptr;
}

// Cells are engine objects: a cell freed later leaves the script an empty
// handle, not a dangling one.
void setCellFields(lua_State* state, const char* cellKey, const char* indexKey,
                   eng::TableViewCell* cell) {
    if (!cell) return;
    eng::LuaValue<eng::TableViewCell*>::push(state, cell);
    lua_setfield(state, -2, cellKey);
    // The index passes through long so that an unsigned "no index" value of all ones arrives as -1
    // where long is as wide, not as a huge number.
    lua_pushnumber(state, static_cast<lua_Number>(static_cast<long>(cell->getIdx())));
    lua_setfield(state, -2, indexKey);
}

} // namespace

void TableViewScriptCalls::runCellFill(int handler, eng::TableViewCell* cell, int idx) {
    eng::LuaStack* stack = scriptStack(handler);
    if (!stack) return;
    // Push order is parameter order, and the 2 below must match the number of pushes.
    eng::LuaValue<eng::TableViewCell*>::push(stack->getLuaState(), cell);
    stack->pushInt(idx);
    stack->executeFunctionByHandler(handler, 2);
}

void TableViewScriptCalls::runCellEvent(int handler, const char* name, eng::TableViewCell* cell,
                                        eng::TableViewCell* oldCell) {
    eng::LuaStack* stack = scriptStack(handler);
    if (!stack) return;
    lua_State* state = stack->getLuaState();
    // Room for the five possible fields. Each lua_setfield pops its value, so the table is back on
    // top before the next push, and it counts as the single argument of the call.
    lua_createtable(state, 0, 5);
    lua_pushstring(state, name);
    lua_setfield(state, -2, "name");
    setCellFields(state, "cell", "idx", cell);
    setCellFields(state, "oldCell", "oldidx", oldCell);
    stack->executeFunctionByHandler(handler, 1);
}
