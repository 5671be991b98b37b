/*
 * Answers a table view's questions and passes its touch, recycle and scroll events on by calling
 * stored script functions. Each callback starts with pushCall, which puts the function and the
 * table on the Lua stack, adds its own arguments and ends in finishCall, which leaves either the
 * results asked for or nothing. The callback then checks the results and pops them, so the stack
 * is back at its old height on return. The callbacks share one array of handlers indexed by kind.
 */
#include "engine/script/LuaTableViewSource.h"

#include <cmath>
#include <lua.hpp>

#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaScriptHandle.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaValue.h"
#include "engine/script/ScriptErrorCount.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace eng {

namespace {

// Tests the exact type first, so a numeric string such as "12", which lua_tonumber would convert,
// is refused. NaN and infinity fail too; 0 passes.
bool isSize(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TNUMBER) return false;
    double value = lua_tonumber(state, index);
    return std::isfinite(value) && value >= 0;
}

// 2.5 fails because its floor is 2, and 16777216 (1 << 24) is the largest count that passes. The
// upper limit also keeps the later cast to size_t in range.
bool isCount(lua_State* state, int index) {
    if (!isSize(state, index)) return false;
    double value = lua_tonumber(state, index);
    return value == std::floor(value) && value <= LuaTableViewSource::kMaxCells;
}

} // namespace

// The user object may be of another type, so the cast is a checked one: it gives null for that and
// for no user object at all.
LuaTableViewSource* LuaTableViewSource::of(TableView* table) {
    return dynamic_cast<LuaTableViewSource*>(table->getUserObject());
}

LuaTableViewSource* LuaTableViewSource::attachTo(TableView* table) {
    if (LuaTableViewSource* source = of(table)) return source;
    if (table->getUserObject()) {
        log("[LUA ERROR] table view: its user object is taken; no script handlers");
        return nullptr;
    }
    auto* source = new LuaTableViewSource();
    table->setUserObject(source); // the table's reference now
    // Drops the creating reference only after the table has taken its own; the other way round the
    // source would be gone before it was set.
    source->release();
    table->setDataSource(source);
    table->setDelegate(source);
    return source;
}

void LuaTableViewSource::registerHandler(int handler, int kind) {
    // Adopted before the kind is checked, so that the early return releases the function when the
    // handle goes out of scope.
    std::shared_ptr<LuaScriptHandle> handle = LuaScriptHandle::adopt(handler);
    if (!isKnownKind(kind)) {
        log("[LUA ERROR] table view: unknown handler kind %d", kind);
        return;
    }
    // A function may replace its own kind while it runs: its value on the Lua stack keeps it alive
    // until the call ends.
    m_handlers[kind] = std::move(handle);
}

void LuaTableViewSource::unregisterHandler(int kind) {
    if (isKnownKind(kind)) m_handlers[kind].reset();
}

LuaStack* LuaTableViewSource::pushCall(Kind kind, TableView* table) {
    LuaEngine* engine = LuaEngine::existingInstance();
    // A copy: the function may replace its own registration while it runs.
    std::shared_ptr<LuaScriptHandle> handle = m_handlers[kind];
    if (!engine || !handle) return nullptr;
    LuaStack* stack = engine->getLuaStack();
    if (!LuaHandlerRegistry::push(stack->getLuaState(), handle->handler())) return nullptr;
    // The table's code goes on after the call; a function that removes the
    // table from the scene must not free it under that code.
    table->retain();
    // Undoes the retain later, not now: until then the count stays one higher, even if the script
    // drops the table.
    table->autorelease();
    LuaValue<TableView*>::push(stack->getLuaState(), table);
    return stack;
}

bool LuaTableViewSource::finishCall(LuaStack* stack, int numArgs, int numResults) {
    // The extra argument is the table pushed by pushCall. For a touch numArgs is 3 (cell, x, y),
    // so the function gets 4.
    if (stack->protectedCall(numArgs + 1, numResults)) return true;
    lua_State* state = stack->getLuaState();
    // Scripts can raise a table or another value that has no string form; lua_tostring then gives
    // null, which must not reach %s.
    const char* message = lua_tostring(state, -1);
    log("[LUA ERROR] %s", message ? message : "(error object is not a string)");
    countScriptError();
    // A failed call leaves one value, the message, whatever numResults was.
    lua_pop(state, 1);
    return false;
}

size_t LuaTableViewSource::numberOfCellsInTableView(TableView* table) {
    LuaStack* stack = pushCall(kNumberOfCells, table);
    if (!stack || !finishCall(stack, 0, 1)) return 0;
    lua_State* state = stack->getLuaState();
    size_t count = 0;
    // A function that returns nothing still leaves one slot, filled with nil, which isCount
    // refuses.
    if (isCount(state, -1))
        count = static_cast<size_t>(lua_tonumber(state, -1));
    else
        log("[LUA ERROR] table view: the cell count is not a whole number from 0 to %.0f; 0 cells",
            kMaxCells);
    lua_pop(state, 1);
    return count;
}

Size LuaTableViewSource::tableCellSizeForIndex(TableView* table, size_t idx) {
    LuaStack* stack = pushCall(kCellSize, table);
    // Without a function the base class answers; a function that raised gives 0 x 0 below.
    if (!stack) return TableViewDataSource::tableCellSizeForIndex(table, idx);
    lua_State* state = stack->getLuaState();
    lua_pushnumber(state, static_cast<lua_Number>(idx));
    if (!finishCall(stack, 1, 2)) return Size{};
    Size size;
    // The width was returned first and so lies deeper, at -2. A function returning only a width
    // leaves nil at -1 and gets 0 x 0.
    if (isSize(state, -2) && isSize(state, -1))
        size = Size{static_cast<float>(lua_tonumber(state, -2)),
                    static_cast<float>(lua_tonumber(state, -1))};
    else
        log("[LUA ERROR] table view: the size of cell %zu is not width, height (numbers from 0); "
            "0 x 0",
            idx);
    lua_pop(state, 2);
    return size;
}

TableViewCell* LuaTableViewSource::tableCellAtIndex(TableView* table, size_t idx) {
    TableViewCell* cell = nullptr;
    if (LuaStack* stack = pushCall(kCellAtIndex, table)) {
        lua_State* state = stack->getLuaState();
        lua_pushnumber(state, static_cast<lua_Number>(idx));
        if (finishCall(stack, 1, 1)) {
            // An absolute index: the type check pushes values of its own.
            if (!LuaValue<TableViewCell*>::read(state, lua_gettop(state), cell) || !cell)
                log("[LUA ERROR] table view: the cell for index %zu is not a TableViewCell; an "
                    "empty one",
                    idx);
            lua_pop(state, 1);
        }
    }
    // Still null here when there is no function, when it raised, or when its answer was unusable.
    if (cell) return cell;
    // The table needs a node for every index in view.
    cell = table->dequeueCell();
    return cell ? cell : TableViewCell::create();
}

void LuaTableViewSource::tableCellTouched(TableView* table, TableViewCell* cell, Vec2* point) {
    LuaStack* stack = pushCall(kCellTouched, table);
    if (!stack) return;
    lua_State* state = stack->getLuaState();
    LuaValue<TableViewCell*>::push(state, cell);
    lua_pushnumber(state, point->x);
    lua_pushnumber(state, point->y);
    // The outcome can be ignored: an error is already reported, and with 0 results there is
    // nothing to pop either way.
    finishCall(stack, 3, 0);
}

void LuaTableViewSource::runNotification(Kind kind, TableView* table, TableViewCell* cell) {
    LuaStack* stack = pushCall(kind, table);
    if (!stack) return;
    LuaValue<TableViewCell*>::push(stack->getLuaState(), cell);
    finishCall(stack, 1, 0);
}

void LuaTableViewSource::tableCellHighlight(TableView* table, TableViewCell* cell) {
    runNotification(kCellHighlight, table, cell);
}

void LuaTableViewSource::tableCellUnhighlight(TableView* table, TableViewCell* cell) {
    runNotification(kCellUnhighlight, table, cell);
}

void LuaTableViewSource::tableCellWillRecycle(TableView* table, TableViewCell* cell) {
    runNotification(kCellWillRecycle, table, cell);
}

void LuaTableViewSource::scrollViewDidScroll(ScrollView* view) {
    // The cast is unchecked and relies on attachTo, which makes the source the delegate of a
    // TableView; it must not serve a plain ScrollView.
    auto* table = static_cast<TableView*>(view);
    LuaStack* stack = pushCall(kScroll, table);
    if (stack) finishCall(stack, 0, 0);
}

} // namespace eng
