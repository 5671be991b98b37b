/*
 * Owns one table and answers its requests for cells, sizes and counts, from a node list or from a
 * script function, whichever fillCell finds in force. installTable sets the table up and connects
 * it; dropTable and the destructor cut the connection before letting it go. The total and largest
 * sizes are cached: they start at zero and not marked stale, so one of the two size passes has to
 * run before the first table relies on them. Taps and selection changes travel the other way, from
 * the table to the stored script handlers.
 */
#include "Classes/GUI/SnappingTableLayer.h"

#include <algorithm>

#include "Classes/CallLuaFun.h"
#include "Classes/GUI/CellFill.h"
#include "Classes/GUI/CellsExceedView.h"
#include "Classes/GUI/SnappingTableView.h"
#include "Classes/GUI/TableSlider.h"
#include "Classes/lua/lua_mobrel_TableViewScriptCalls.h"
#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableViewCell;

// A table that outlives its layer (held elsewhere) must not call it. The
// child's own reference goes with the node's children.
SnappingTableLayer::~SnappingTableLayer() {
    if (!m_table) return;
    m_table->forgetDataSourceAndDelegate();
    m_table->release();
}

// The table is disconnected before it leaves the layer, so nothing the removal sets off can call
// back here. The parent test covers a table a script has already moved elsewhere: it stays there
// and only the layer's own reference goes.
void SnappingTableLayer::dropTable() {
    if (!m_table) return;
    m_table->forgetDataSourceAndDelegate();
    if (m_table->getParent() == this) removeChild(m_table, true);
    m_table->release();
    m_table = nullptr;
}

void SnappingTableLayer::installTable(SnappingTableView* table, Direction direction, bool adjust) {
    dropTable();
    table->setDirection(direction);
    table->setAnchorPoint({0, 0});
    table->setPosition(0, 0);
    table->setAdjustCellPosition(adjust);
    prepareTable(table);
    // A vertical table starts bottom-up, so switching it to top-down reloads it when cells are
    // already in use. The fill order means nothing to a horizontal table, which is therefore
    // reloaded directly.
    if (direction == Direction::kVertical)
        table->setVerticalFillOrder(SnappingTableView::VerticalFillOrder::kTopDown);
    else
        table->reloadData();
    if (largestCoversTotal()) table->setDragScrollEnabled(false);
    addChild(table, kTableZOrder, kTableTag);
    // Held: a script may take the table out of the layer.
    table->retain();
    m_table = table;
}

// --- sizes ---------------------------------------------------------------

bool SnappingTableLayer::largestCoversTotal() const {
    // True for an empty list or a single cell, where there is nothing to scroll to. Three cells of
    // 100 by 50 in a row total 300 by 50 against a largest of 100 by 50, so the width fails and
    // dragging is left on.
    return m_maxCellSize.width >= m_totalSize.width && m_maxCellSize.height >= m_totalSize.height;
}

// Lengths add up along the direction, and across it the maximum counts. Horizontally, 100 by 50
// and 80 by 70 give a total of 180 by 70 and a largest of 100 by 70, which is the size of neither
// cell.
void SnappingTableLayer::accumulateSize(Size size, Direction direction) {
    if (direction == Direction::kHorizontal) {
        m_totalSize.width += size.width;
        m_totalSize.height = std::max(m_totalSize.height, size.height);
    } else {
        m_totalSize.height += size.height;
        m_totalSize.width = std::max(m_totalSize.width, size.width);
    }
    m_maxCellSize.width = std::max(m_maxCellSize.width, size.width);
    m_maxCellSize.height = std::max(m_maxCellSize.height, size.height);
}

void SnappingTableLayer::upateMaxSize(Direction direction) {
    m_totalSize = Size{};
    m_maxCellSize = Size{};
    for (eng::Node* node : m_cellArray.nodes()) {
        if (!node) break;
        accumulateSize(node->getContentSize(), direction);
    }
    m_sizesDirty = false;
}

void SnappingTableLayer::updateMaxSizeDynamic(Direction direction) {
    m_totalSize = Size{};
    m_maxCellSize = Size{};
    for (int i = 0; i < m_numberOfCells; ++i)
        accumulateSize(scriptCellSize(static_cast<size_t>(i)), direction);
    m_sizesDirty = false;
}

Size SnappingTableLayer::totalSize(const SnappingTableView* table) {
    // The size passes clear the flag themselves, so later calls return the cached total until
    // resetCellArray sets it again.
    if (m_sizesDirty) {
        Direction direction = table ? table->getDirection() : Direction::kVertical;
        if (hasCellCreateHandler())
            updateMaxSizeDynamic(direction);
        else
            upateMaxSize(direction);
    }
    return m_totalSize;
}

Size SnappingTableLayer::maxCellSize(const SnappingTableView* table) {
    // Called for its side effect: refreshing the total also refreshes the largest size.
    totalSize(table);
    return m_maxCellSize;
}

size_t SnappingTableLayer::cellCount() const {
    // A negative count cast straight to size_t would become a huge one, so it is given as an empty
    // list.
    return m_numberOfCells > 0 ? static_cast<size_t>(m_numberOfCells) : 0;
}

void SnappingTableLayer::setNumberOfCell(int numberOfCells) {
    if (numberOfCells == m_numberOfCells) return;
    m_numberOfCells = numberOfCells;
    if (!m_table) return;
    m_table->setDragScrollEnabled(
        cellsExceedView(numberOfCells, m_cellSize, m_table->getViewSize(),
                        m_table->getDirection() == Direction::kHorizontal));
}

void SnappingTableLayer::setCellArray(const std::vector<eng::Node*>& cells) {
    if (m_cellArray.sameAs(cells)) return;
    m_cellArray.assign(cells);
    if (!hasCellCreateHandler()) m_numberOfCells = static_cast<int>(m_cellArray.size());
}

void SnappingTableLayer::resetCellArray(const std::vector<eng::Node*>& cells) {
    setCellArray(cells);
    // Marked stale before the reload, so that a totalSize call made during it recomputes the
    // sizes. The drag test comes last because it only reads the cached values.
    m_sizesDirty = true;
    if (!m_table) return;
    m_table->resetOldDirection();
    m_table->reloadData();
    m_table->setDragScrollEnabled(!largestCoversTotal());
}

// --- cells ---------------------------------------------------------------

TableViewCell* SnappingTableLayer::fillCell(SnappingTableView* table, size_t idx, Size scriptSize) {
    TableViewCell* recycled = table->dequeueCell();
    if (hasCellCreateHandler()) {
        TableViewCell* cell = CellFill::byScript(recycled, m_cellCreateHandler, idx);
        // Set after the script has run, so it replaces any content size the script gave the cell.
        cell->setContentSize(scriptSize);
        return cell;
    }
    eng::Node* node = m_cellArray.at(idx);
    TableViewCell* cell = CellFill::withNode(recycled, node);
    if (!node) return cell;
    cell->setTag(kArrayCellTag);
    cell->setContentSize(node->getContentSize());
    return cell;
}

// --- script functions ------------------------------------------------------

// Storing the function already held keeps it: releasing it first would
// leave the layer holding a released function.
void SnappingTableLayer::storeEventHandler(int handler) {
    if (handler == m_eventHandler) return;
    unregistScriptHandler();
    m_eventHandler = handler;
}

void SnappingTableLayer::unregistScriptHandler() {
    if (m_eventHandler != 0) ReleaseLuaHandler(m_eventHandler);
    m_eventHandler = 0;
}

void SnappingTableLayer::storeCellCreateHandler(int handler) {
    // The same guard as for the event function. A non-zero handler also switches fillCell and the
    // size passes to script cells, while zero returns them to the node list.
    if (handler == m_cellCreateHandler) return;
    unregistScriptCellCreateHandler();
    m_cellCreateHandler = handler;
}

void SnappingTableLayer::unregistScriptCellCreateHandler() {
    if (m_cellCreateHandler != 0) ReleaseLuaHandler(m_cellCreateHandler);
    m_cellCreateHandler = 0;
}

void SnappingTableLayer::addScriptEvent(const eng::Rect* rect, int handler) {
    if (rect) m_rectEvents.add(*rect, handler);
}

int SnappingTableLayer::getScriptEventHandle(const eng::Vec2* point) const {
    return point ? m_rectEvents.handlerAt(*point) : 0;
}

void SnappingTableLayer::cellTouched(TableViewCell* cell, const eng::Vec2* point) {
    int handler = getScriptEventHandle(point);
    if (handler != 0) CallLuaHandler(handler, {static_cast<int>(cell->getIdx())});
}

void SnappingTableLayer::cellEvent(const char* name, TableViewCell* cell, TableViewCell* oldCell) {
    if (m_eventHandler > 0) TableViewScriptCalls::runCellEvent(m_eventHandler, name, cell, oldCell);
}

void SnappingTableLayer::setSliderNode(eng::Node* node, float offset) {
    TableSlider::attach(this, m_table, node, offset);
}

void SnappingTableLayer::updateSliderPosition() { TableSlider::update(this, m_table); }

// --- pass-through --------------------------------------------------------

void SnappingTableLayer::setAdjustCellPosition(bool adjust) {
    if (m_table) m_table->setAdjustCellPosition(adjust);
}

void SnappingTableLayer::setMoveCellStep(bool step) {
    if (m_table) m_table->moveCellByStep(step);
}

void SnappingTableLayer::setSelectCell(int idx, bool animated) {
    // A negative index is turned away before the cast, which would make it a huge one.
    if (m_table && idx >= 0) m_table->selecteCell(static_cast<size_t>(idx), animated);
}
