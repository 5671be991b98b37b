/*
 * Chains the default sizes: per index, then per table, then a default-constructed Size.
 */
#include "engine/ui/TableViewDataSource.h"

namespace eng {

Size TableViewDataSource::tableCellSizeForIndex(TableView* table, size_t /*idx*/) {
    return cellSizeForTable(table);
}

Size TableViewDataSource::cellSizeForTable(TableView* /*table*/) { return Size{}; }

} // namespace eng
