#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"

namespace eng {
class TableViewCell;
}
class TableViewN;

// Where a magnifying table gets its cells and sizes. cellSizeForTable is the
// size a cell occupies in the layout now: a data source that reports the
// displayed (scaled) size of the cells in use lets an enlarged cell push its
// neighbours along.
class TableViewNDataSource {
public:
    virtual eng::Size cellSizeForTable(TableViewN* table, size_t idx) = 0;
    // A cell filled for idx: a recycled one (table->dequeueCell()) or a new one.
    virtual eng::TableViewCell* tableCellAtIndex(TableViewN* table, size_t idx) = 0;
    virtual size_t numberOfCellsInTableView(TableViewN* table) = 0;
    // The content size of the whole list.
    virtual eng::Size totalSizeForTable(TableViewN* table) = 0;
    // The largest cell size.
    virtual eng::Size maxCellSizeForTable(TableViewN* table) = 0;
    // The size of a cell outside the selection, and of the one in it.
    virtual eng::Size normalCellSizeForTable(TableViewN* table) = 0;
    virtual eng::Size selectedCellSizeForTable(TableViewN* table) = 0;

protected:
    ~TableViewNDataSource() = default;
};
