/*
 * Connects script functions and node arrays to a centre-snapping table, acting as both its data
 * source and its delegate. The create functions turn function indices into handlers and pass them
 * to an init, which stores cells or count, handlers and sizes before makeTable builds the table.
 * From then on the table asks this layer for sizes and cells, and its taps and selections go back
 * to the script through the shared base. Scrolling only moves the slider.
 */
#include "Classes/GUI/TableViewExLayer.h"

#include <algorithm>

#include "Classes/CallFunManager.h"
#include "Classes/GUI/TableViewEx.h"
#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;

TableViewExLayer* TableViewExLayer::create(const std::vector<eng::Node*>& cells,
                                           Direction direction, Size viewSize, int eventFunction,
                                           bool adjust) {
    return eng::createInitialised(new TableViewExLayer(), cells, direction, viewSize,
                                  CallFunManager::getFunction(eventFunction), adjust);
}

TableViewExLayer* TableViewExLayer::createEx(int createFunction, int numberOfCells,
                                             Direction direction, Size viewSize, int eventFunction,
                                             const std::vector<eng::Node*>& cells) {
    return eng::createInitialised(
        new TableViewExLayer(), CallFunManager::getFunction(createFunction), numberOfCells,
        direction, viewSize, CallFunManager::getFunction(eventFunction), cells);
}

TableViewExLayer* TableViewExLayer::createEx2(int createFunction, int numberOfCells,
                                              Direction direction, Size viewSize, int eventFunction,
                                              Size cellSize) {
    return eng::createInitialised(new TableViewExLayer(),
                                  CallFunManager::getFunction(createFunction), numberOfCells,
                                  direction, viewSize, CallFunManager::getFunction(eventFunction),
                                  std::vector<eng::Node*>{}, cellSize);
}

// The nodes are stored before the table exists, because cellSizeForTable and the cell count answer
// from them as soon as the table asks.
bool TableViewExLayer::init(const std::vector<eng::Node*>& cells, Direction direction,
                            Size viewSize, int eventHandler, bool adjust) {
    if (!init()) return false;
    setCellArray(cells);
    upateMaxSize(direction);
    registScriptHandler(eventHandler);
    makeTable(direction, viewSize, adjust);
    return true;
}

// This mode always snaps the selected cell, since makeTable gets true for adjust; only array mode
// lets the caller choose.
bool TableViewExLayer::init(int createHandler, int numberOfCells, Direction direction,
                            Size viewSize, int eventHandler,
                            const std::vector<eng::Node*>& /*cells*/) {
    if (!init()) return false;
    m_numberOfCells = numberOfCells;
    registScriptHandler(eventHandler);
    registScriptCellCreateHandler(createHandler);
    updateMaxSizeDynamic(direction);
    makeTable(direction, viewSize, true);
    return true;
}

bool TableViewExLayer::init(int createHandler, int numberOfCells, Direction direction,
                            Size viewSize, int eventHandler, const std::vector<eng::Node*>& cells,
                            Size cellSize) {
    // Stored ahead of the shared init, which builds the table: cellSizeForTable returns this size
    // for every index once a create handler is set.
    m_cellSize = cellSize;
    return init(createHandler, numberOfCells, direction, viewSize, eventHandler, cells);
}

void TableViewExLayer::makeTable(Direction direction, Size viewSize, bool adjust) {
    TableViewEx* table = TableViewEx::create(this, viewSize);
    table->setDelegate(this);
    installTable(table, direction, adjust);
}

// The cast is unchecked and relies on makeTable having installed a TableViewEx; getTableview
// instead searches the children by tag and gives null for a child of another type.
TableViewEx* TableViewExLayer::getTableView() const { return static_cast<TableViewEx*>(table()); }

TableViewEx* TableViewExLayer::getTableview(TableViewExLayer* layer) {
    return layer ? dynamic_cast<TableViewEx*>(layer->getChildByTag(kTableTag)) : nullptr;
}

// An index past the nodes takes the last node's size; no nodes, no size.
Size TableViewExLayer::cellSizeForTable(TableViewEx* /*table*/, size_t idx) {
    // The index plays no part in script mode. The table argument must stay unused throughout,
    // because scriptCellSize passes null for it.
    if (hasCellCreateHandler()) return m_cellSize;
    if (nodeCount() == 0) return Size{};
    // With 3 nodes, index 7 becomes min(7, 2) = 2. The test for an empty array has to come first,
    // as 0 - 1 would wrap round to a huge unsigned index.
    eng::Node* node = nodeAt(std::min(idx, nodeCount() - 1));
    return node ? node->getContentSize() : Size{};
}

Size TableViewExLayer::totalSizeForTable(TableViewEx* table) { return totalSize(table); }

Size TableViewExLayer::maxCellSizeForTable(TableViewEx* table) { return maxCellSize(table); }

TableViewCell* TableViewExLayer::tableCellAtIndex(TableViewEx* table, size_t idx) {
    // The size comes from the same method the table asks for its layout, so a cell is filled with
    // the size its place was reckoned with.
    return fillCell(table, idx, cellSizeForTable(table, idx));
}

void TableViewExLayer::scrollViewDidScroll(eng::ScrollView* /*view*/) { updateSliderPosition(); }

void TableViewExLayer::tableCellTouched(TableViewEx* /*table*/, TableViewCell* cell, Vec2* point) {
    cellTouched(cell, point);
}

void TableViewExLayer::tableCellSelected(TableViewEx* /*table*/, TableViewCell* cell,
                                         TableViewCell* oldCell) {
    // Either cell may be null here, for instance the old one at the first selection.
    cellEvent("select", cell, oldCell);
}
