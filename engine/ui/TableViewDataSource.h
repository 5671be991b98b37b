#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

namespace eng {

class TableView;
class TableViewCell;

// Where a table view gets its cells from. The sizes and the count are asked
// again on every reloadData, insertCellAtIndex and removeCellAtIndex, so a
// data source changes its data first and then tells the table.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of cell `idx`; by default every cell has cellSizeForTable's.
    virtual Size tableCellSizeForIndex(TableView* table, size_t idx);
    // The one size of every cell, for tables whose cells are alike.
    virtual Size cellSizeForTable(TableView* table);
    // A cell filled for `idx`: a recycled one from table->dequeueCell() or a
    // new one (autoreleased; the table keeps it).
    virtual TableViewCell* tableCellAtIndex(TableView* table, size_t idx) = 0;
    virtual size_t numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace eng
