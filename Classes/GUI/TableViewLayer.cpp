/*
 * Lets scripts fill and observe the engine's plain table view, with cells taken from a node array
 * or made by a script function. Each init stores the size, the cells and the count, then makeTable
 * builds the table with this layer as data source and delegate. The layer holds its own reference
 * to the table, so dropping it means cutting the callbacks, detaching it and releasing it, in that
 * order. Scroll, zoom and tap notifications are passed on to script handlers, where handler 0
 * stands for none.
 */
#include "Classes/GUI/TableViewLayer.h"

#include "Classes/CallFunManager.h"
#include "Classes/CallLuaFun.h"
#include "Classes/GUI/CellFill.h"
#include "Classes/GUI/CellTapPoint.h"
#include "Classes/GUI/CellsExceedView.h"
#include "Classes/GUI/TableSlider.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;

TableViewLayer* TableViewLayer::create(const std::vector<eng::Node*>& cells, Direction direction,
                                       Size viewSize, Size cellSize) {
    return eng::createInitialised(new TableViewLayer(), cells, direction, viewSize, cellSize);
}

TableViewLayer* TableViewLayer::createEx(int createFunction, Direction direction, Size viewSize,
                                         Size cellSize, int numberOfCells) {
    return eng::createInitialised(new TableViewLayer(), CallFunManager::getFunction(createFunction),
                                  direction, viewSize, cellSize, numberOfCells);
}

// A table that outlives the layer (held elsewhere) must not call it. The
// child's own reference goes with the node's children.
TableViewLayer::~TableViewLayer() {
    if (m_table) {
        forgetTable();
        m_table->release();
    }
    // Comes after the table has lost its data source, so no cell can be requested through a
    // released function.
    unregistCreateCellScript();
}

// Needs a table: both callers test m_table first.
void TableViewLayer::forgetTable() {
    m_table->setDataSource(nullptr);
    m_table->setDelegate(nullptr);
}

void TableViewLayer::dropTable() {
    if (!m_table) return;
    forgetTable();
    // A script may have moved the table elsewhere, so it is removed only from this layer. The
    // layer's own reference keeps it alive until the release below, and clearing m_table stops the
    // destructor from releasing it twice.
    if (m_table->getParent() == this) removeChild(m_table, true);
    m_table->release();
    m_table = nullptr;
}

bool TableViewLayer::init(const std::vector<eng::Node*>& cells, Direction direction, Size viewSize,
                          Size cellSize) {
    if (!init()) return false;
    setCellSize(cellSize);
    // Also sets the count from the number of nodes, which makeTable needs to decide about
    // dragging.
    setCellArray(cells);
    makeTable(direction, viewSize);
    return true;
}

bool TableViewLayer::init(int createHandler, Direction direction, Size viewSize, Size cellSize,
                          int numberOfCells) {
    if (!init()) return false;
    setCellSize(cellSize);
    registCreateCellScript(createHandler);
    m_numberOfCells = numberOfCells;
    makeTable(direction, viewSize);
    return true;
}

// A second table replaces the first.
void TableViewLayer::makeTable(Direction direction, Size viewSize) {
    dropTable();
    TableView* table = TableView::create(this, viewSize);
    table->setDirection(direction);
    table->setAnchorPoint({0, 0});
    table->setPosition(0, 0);
    table->setDelegate(this);
    if (direction == Direction::kVertical)
        table->setVerticalFillOrder(TableView::VerticalFillOrder::kTopDown);
    else
        table->reloadData();
    // A list that does not exceed its view cannot be dragged, which also keeps its slider hidden.
    // setNumberOfCell decides this again when the count changes.
    if (!cellsExceedView(m_numberOfCells, m_cellSize, viewSize, direction != Direction::kVertical))
        table->setDragScrollEnabled(false);
    // Event handlers registered before init are lost here, so scripts have to register them
    // afterwards. The tap rectangles and the create function are kept.
    m_eventHandlers.clear();
    addChild(table, kTableZOrder, kTableTag);
    // Held: a script may take the table out of the layer.
    table->retain();
    // Set last: while the table is being built m_table is null, and a scroll notification arriving
    // then leaves the slider alone.
    m_table = table;
}

void TableViewLayer::setCellSize(Size size) {
    if (size != m_cellSize) m_cellSize = size;
}

// Only the drag setting follows the new count; the table is not reloaded here.
void TableViewLayer::setNumberOfCell(int numberOfCells) {
    if (numberOfCells == m_numberOfCells) return;
    m_numberOfCells = numberOfCells;
    if (m_table)
        m_table->setDragScrollEnabled(
            cellsExceedView(numberOfCells, m_cellSize, m_table->getViewSize(),
                            m_table->getDirection() == Direction::kHorizontal));
}

void TableViewLayer::setCellArray(const std::vector<eng::Node*>& cells) {
    // The count is set even when the nodes are the same, since setNumberOfCell may have changed
    // it: after setNumberOfCell(3), passing the same 5 nodes again restores 5.
    if (!m_cellArray.sameAs(cells)) m_cellArray.assign(cells);
    m_numberOfCells = static_cast<int>(m_cellArray.size());
}

// --- cells ---------------------------------------------------------------

size_t TableViewLayer::numberOfCellsInTableView(TableView* /*table*/) {
    // A negative count reads as an empty list; cast directly, -1 would become the largest size_t.
    return m_numberOfCells > 0 ? static_cast<size_t>(m_numberOfCells) : 0;
}

TableViewCell* TableViewLayer::upateCellAtIndex(TableView* table, size_t idx) {
    return CellFill::byScript(table->dequeueCell(), m_cellCreateHandler, idx);
}

TableViewCell* TableViewLayer::tableCellAtIndex(TableView* table, size_t idx) {
    // A create function takes precedence over the node array, which is then not consulted.
    if (m_cellCreateHandler != 0) return upateCellAtIndex(table, idx);
    return CellFill::withNode(table->dequeueCell(), m_cellArray.at(idx));
}

// --- script functions ------------------------------------------------------

// Storing the function already held keeps it: releasing it first would
// leave the layer holding a released function.
void TableViewLayer::registCreateCellScript(int handler) {
    if (handler == m_cellCreateHandler) return;
    unregistCreateCellScript();
    m_cellCreateHandler = handler;
}

void TableViewLayer::unregistCreateCellScript() {
    if (m_cellCreateHandler != 0) ReleaseLuaHandler(m_cellCreateHandler);
    // Zeroing the handler makes a second call harmless, such as the destructor's after a script
    // has already unregistered it.
    m_cellCreateHandler = 0;
}

void TableViewLayer::registScriptEvent(const eng::Rect* rect, int handler) {
    if (rect) m_rectEvents.add(*rect, handler);
}

int TableViewLayer::getScriptEventHandle(const Vec2* point) const {
    return point ? m_rectEvents.handlerAt(*point) : 0;
}

void TableViewLayer::registerEventScriptHandler(int handler, int eventType) {
    // One handler is kept per event type; a later registration replaces the earlier one.
    m_eventHandlers[eventType] = handler;
}

void TableViewLayer::unregisterEventScriptHandler(int eventType) {
    m_eventHandlers.erase(eventType);
}

void TableViewLayer::unregisterAllScriptHandler() {
    // The range includes kLastEventType, and erasing a type without a handler does nothing.
    for (int type = 0; type <= kLastEventType; ++type)
        unregisterEventScriptHandler(type);
}

int TableViewLayer::getScriptHandler(int eventType) const {
    auto found = m_eventHandlers.find(eventType);
    return found == m_eventHandlers.end() ? 0 : found->second;
}

void TableViewLayer::setSliderNode(eng::Node* node, float offset) {
    TableSlider::attach(this, m_table, node, offset);
}

void TableViewLayer::updateSliderPosition() { TableSlider::update(this, m_table); }

TableView* TableViewLayer::getTableview(TableViewLayer* layer) {
    // Searches the children instead of using m_table, so a table that a script took out of the
    // layer gives null although the layer still holds it.
    return layer ? dynamic_cast<TableView*>(layer->getChildByTag(kTableTag)) : nullptr;
}

// --- the table's events ----------------------------------------------------

void TableViewLayer::runEventHandler(EventType type) {
    int handler = getScriptHandler(type);
    // The type is the only argument, so one script function can serve several events and tell them
    // apart.
    if (handler != 0) CallLuaHandler(handler, {type});
}

void TableViewLayer::scrollViewDidScroll(eng::ScrollView* /*view*/) {
    // The slider moves first, so the script's handler already sees it in its new place.
    updateSliderPosition();
    runEventHandler(kScrolled);
}

void TableViewLayer::scrollViewDidZoom(eng::ScrollView* /*view*/) { runEventHandler(kZoomed); }

// The engine's table gives the point in the cell's space; the targets get
// whole points, counted from the container as the other table layers do.
void TableViewLayer::tableCellTouched(TableView* /*table*/, TableViewCell* cell, Vec2* point) {
    // The point is relative to the cell, so adding the cell's position gives the container point:
    // a cell at (0, 200) touched at (30, 20) gives (30, 220).
    Vec2 local = CellTapPoint::of(cell->getPosition() + *point, cell->getContentSize(), *point);
    int handler = getScriptEventHandle(&local);
    // The script learns the index of the cell, not the point; a tap outside the registered
    // rectangles calls nothing.
    if (handler != 0) CallLuaHandler(handler, {static_cast<int>(cell->getIdx())});
}
