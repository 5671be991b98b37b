#pragma once

#include <cstddef>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {

class LuaScriptHandle;
class LuaStack;
class TableView;

// A table view's data source and delegate made of script functions, one per
// kind. It hangs on the table as its user object, so it and its functions
// go with the table. A kind without a function answers as an empty list
// would (no cells, size 0 x 0, no reaction to touches).
//
// Whatever a function returns is checked: a bad count, size or cell is
// logged once per answer and replaced by a safe one (0 cells, 0 x 0, an
// empty cell), and a function that raises is counted as a script error.
// The table is kept alive until the end of the frame around every call, so
// a function that removes it from the scene does not pull it from under the
// table's own code. Main thread only.
class LuaTableViewSource : public Ref, public TableViewDataSource, public TableViewDelegate {
public:
    enum Kind : int {
        kNumberOfCells = 0,
        kCellSize,
        kCellAtIndex,
        kCellTouched,
        kCellHighlight,
        kCellUnhighlight,
        kCellWillRecycle,
        kScroll,
        kKindCount
    };

    // The table's script source, made and set as its data source and
    // delegate on first use; null when the table's user object is something
    // else (logged), as replacing it would drop what native code hung there.
    static LuaTableViewSource* attachTo(TableView* table);
    // The table's script source, or null when it has none.
    static LuaTableViewSource* of(TableView* table);

    // Takes over the stored function `handler` for `kind` (released with
    // the source); an unknown kind releases it at once (logged).
    void registerHandler(int handler, int kind);
    void unregisterHandler(int kind);

    size_t numberOfCellsInTableView(TableView* table) override;
    Size tableCellSizeForIndex(TableView* table, size_t idx) override;
    TableViewCell* tableCellAtIndex(TableView* table, size_t idx) override;
    void tableCellTouched(TableView* table, TableViewCell* cell, Vec2* point) override;
    void tableCellHighlight(TableView* table, TableViewCell* cell) override;
    void tableCellUnhighlight(TableView* table, TableViewCell* cell) override;
    void tableCellWillRecycle(TableView* table, TableViewCell* cell) override;
    void scrollViewDidScroll(ScrollView* view) override;

    // Beyond this many cells a count is refused: the table keeps an offset
    // per cell, and a script's typo should not take all memory.
    static constexpr double kMaxCells = 1 << 24;

private:
    LuaTableViewSource() = default;
    static bool isKnownKind(int kind) { return kind >= 0 && kind < kKindCount; }
    // Pushes the function of `kind` with the table as its first argument and
    // returns the stack; null (nothing pushed) when there is none or no
    // script engine.
    LuaStack* pushCall(Kind kind, TableView* table);
    // Calls what pushCall pushed plus numArgs more arguments; true with
    // numResults results on the stack, false (error reported, nothing left)
    // when the function raised.
    static bool finishCall(LuaStack* stack, int numArgs, int numResults);
    void runNotification(Kind kind, TableView* table, TableViewCell* cell);

    std::shared_ptr<LuaScriptHandle> m_handlers[kKindCount];
};

} // namespace eng
