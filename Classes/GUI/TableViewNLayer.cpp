/*
 * Builds a magnifying table for scripts and answers its questions about cells and sizes. The
 * create functions pass their arguments to the matching init, which stores the cells or script
 * functions, works out the sizes and then calls makeTable; an empty layer gets there through
 * createTableView. From then on the table asks this layer for cells and their displayed sizes, and
 * reports scrolls, taps and selection changes, which go on to the slider or to the script
 * functions. Sizes and functions need to be in place before makeTable, because the table starts
 * using them there.
 */
#include "Classes/GUI/TableViewNLayer.h"

#include "Classes/CallFunManager.h"
#include "Classes/GUI/TableViewN.h"
#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;

TableViewNLayer* TableViewNLayer::create() { return eng::createInitialised(new TableViewNLayer()); }

TableViewNLayer* TableViewNLayer::create(const std::vector<eng::Node*>& cells, Direction direction,
                                         Size viewSize, int eventFunction, bool adjust) {
    return eng::createInitialised(new TableViewNLayer(), cells, direction, viewSize, eventFunction,
                                  adjust);
}

TableViewNLayer* TableViewNLayer::createEx(int createFunction, int numberOfCells,
                                           Direction direction, Size viewSize, int eventFunction,
                                           const std::vector<eng::Node*>& cells) {
    return eng::createInitialised(new TableViewNLayer(), createFunction, numberOfCells, direction,
                                  viewSize, eventFunction, cells);
}

TableViewNLayer* TableViewNLayer::createEx2(int createFunction, int numberOfCells,
                                            Direction direction, Size viewSize, int eventFunction,
                                            Size cellSize) {
    // The empty list fills the place of the cells argument, so that the trailing cellSize picks
    // the init that takes a size.
    return eng::createInitialised(new TableViewNLayer(), createFunction, numberOfCells, direction,
                                  viewSize, eventFunction, std::vector<eng::Node*>{}, cellSize);
}

bool TableViewNLayer::init(const std::vector<eng::Node*>& cells, Direction direction, Size viewSize,
                           int eventFunction, bool adjust) {
    if (!init()) return false;
    // Cells come first, then the sizes, then the table: selecting index 0 in prepareTable makes
    // the table read the normal and selected sizes at once.
    setCellArray(cells);
    upateMaxSize(direction);
    registScriptHandler(eventFunction);
    makeTable(direction, viewSize, adjust);
    return true;
}

bool TableViewNLayer::init(int createFunction, int numberOfCells, Direction direction,
                           Size viewSize, int eventFunction, const std::vector<eng::Node*>& cells) {
    if (!init()) return false;
    m_numberOfCells = numberOfCells;
    registScriptHandler(eventFunction);
    registScriptCellCreateHandler(createFunction);
    setCellArray(cells);
    updateMaxSizeDynamic(direction);
    makeTable(direction, viewSize, true);
    return true;
}

bool TableViewNLayer::init(int createFunction, int numberOfCells, Direction direction,
                           Size viewSize, int eventFunction, const std::vector<eng::Node*>& cells,
                           Size cellSize) {
    // Stored before the shared init runs, since that init goes on to work out the sizes and make
    // the table.
    m_cellSize = cellSize;
    return init(createFunction, numberOfCells, direction, viewSize, eventFunction, cells);
}

bool TableViewNLayer::createTableView(Direction direction, Size viewSize) {
    // A script that starts from an empty layer must set its cell count, sizes and functions before
    // this call, as the sizes are worked out here and the table is made straight after.
    updateMaxSizeDynamic(direction);
    makeTable(direction, viewSize, true);
    return true;
}

void TableViewNLayer::makeTable(Direction direction, Size viewSize, bool adjust) {
    TableViewN* table = TableViewN::create(this, viewSize);
    // The delegate is set before the table is installed, so whatever the table reports during
    // installation already reaches this layer.
    table->setDelegate(this);
    installTable(table, direction, adjust);
}

void TableViewNLayer::prepareTable(SnappingTableView* table) {
    // A new table has select index -1, so choosing 0 counts as a change and places the selection
    // window at the origin with the selected size. The cast holds because makeTable installs
    // nothing but a TableViewN.
    static_cast<TableViewN*>(table)->setSelectIndex(0);
}

TableViewN* TableViewNLayer::getTableView() const { return static_cast<TableViewN*>(table()); }

TableViewN* TableViewNLayer::getTableview(TableViewNLayer* layer) {
    // The checked cast gives null when the child with that tag is missing or is some other kind of
    // node.
    return layer ? dynamic_cast<TableViewN*>(layer->getChildByTag(kTableTag)) : nullptr;
}

// --- sizes ---------------------------------------------------------------

Size TableViewNLayer::scriptCellSize(size_t idx) {
    // Index 0 is the one prepareTable selects, so it is counted at full size. Five cells with
    // normal length 100 and selected length 150 come to 150 + 4 * 100 = 550.
    return idx == 0 ? m_selectedCellSize : m_normalCellSize;
}

Size TableViewNLayer::totalSizeForTable(TableViewN* table) { return totalSize(table); }

Size TableViewNLayer::maxCellSizeForTable(TableViewN* table) { return maxCellSize(table); }

Size TableViewNLayer::cellSizeForTable(TableViewN* table, size_t idx) {
    // The displayed size follows the scale that magnify sets: content 150 wide at scale 0.9
    // occupies 135, and the neighbours are laid out from that. An index with no cell in use has no
    // scale to read, so it counts as normal.
    TableViewCell* cell = table ? table->cellAtIndex(idx) : nullptr;
    if (!cell) return m_normalCellSize;
    Size content = cell->getContentSize();
    return {content.width * cell->getScaleX(), content.height * cell->getScaleY()};
}

void TableViewNLayer::setCellSize(Size normal, Size selected) {
    m_normalCellSize = normal;
    // Cells are made at the selected size and scaled down, so m_cellSize follows selected and not
    // normal.
    m_cellSize = selected;
    m_selectedCellSize = selected;
    // The new sizes are stored before the table is told to drop its old ones. There may be no
    // table yet, as scripts can set sizes before createTableView.
    if (table()) table()->invalidateCellSizes();
}

TableViewCell* TableViewNLayer::tableCellAtIndex(TableViewN* table, size_t idx) {
    return fillCell(table, idx, m_cellSize);
}

// --- script functions ------------------------------------------------------

void TableViewNLayer::registScriptHandler(int function) {
    storeEventHandler(CallFunManager::getFunction(function));
}

void TableViewNLayer::registScriptCellCreateHandler(int function) {
    storeCellCreateHandler(CallFunManager::getFunction(function));
}

void TableViewNLayer::registScriptEvent(const eng::Rect* rect, int function) {
    addScriptEvent(rect, CallFunManager::getFunction(function));
}

// --- the table's events ----------------------------------------------------

void TableViewNLayer::scrollViewDidScroll(eng::ScrollView* /*view*/) { updateSliderPosition(); }

void TableViewNLayer::tableCellTouched(TableViewN* /*table*/, TableViewCell* cell, Vec2* point) {
    cellTouched(cell, point);
}

void TableViewNLayer::tableCellSelected(TableViewN* /*table*/, TableViewCell* cell,
                                        TableViewCell* oldCell) {
    // Scripts tell the events apart by these names, so changing "select" or "movedin" breaks their
    // handlers. Either cell may be null here, for instance when nothing was selected before.
    cellEvent("select", cell, oldCell);
}

void TableViewNLayer::tableCellMovedInSelected(TableViewN* /*table*/, TableViewCell* cell) {
    // Runs from inside magnify, before the new scale is applied. The script may remove the cell,
    // which magnify checks for afterwards.
    cellEvent("movedin", cell, nullptr);
}
