#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

namespace eng {
class TableViewCell;
}
class TableViewEx;

// Where a centre-snapping table gets its cells and sizes.
class TableViewExDataSource {
public:
    virtual eng::Size cellSizeForTable(TableViewEx* table, size_t idx) = 0;
    // A cell filled for idx: a recycled one (table->dequeueCell()) or a new one.
    virtual eng::TableViewCell* tableCellAtIndex(TableViewEx* table, size_t idx) = 0;
    virtual size_t numberOfCellsInTableView(TableViewEx* table) = 0;
    // The content size of the whole list.
    virtual eng::Size totalSizeForTable(TableViewEx* table) = 0;
    virtual eng::Size maxCellSizeForTable(TableViewEx* table) = 0;

protected:
    ~TableViewExDataSource() = default;
};
