#include "Classes/GUI/TableViewNLayer.h"

#include <algorithm>

#include "Classes/CallFunManager.h"
#include "Classes/GUI/CellFill.h"
#include "Classes/GUI/CreateInitialised.h"
#include "Classes/GUI/TableSlider.h"
#include "Classes/GUI/TableViewN.h"
#include "Classes/lua/lua_mobrel_TableViewScriptCalls.h"
#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;

TableViewNLayer* TableViewNLayer::create() { return createInitialised(new TableViewNLayer()); }

TableViewNLayer* TableViewNLayer::create(const std::vector<eng::Node*>& cells, Direction direction,
                                         Size viewSize, int eventFunction, bool adjust) {
    return createInitialised(new TableViewNLayer(), cells, direction, viewSize, eventFunction,
                             adjust);
}

TableViewNLayer* TableViewNLayer::createEx(int createFunction, int numberOfCells,
                                           Direction direction, Size viewSize, int eventFunction,
                                           const std::vector<eng::Node*>& cells) {
    return createInitialised(new TableViewNLayer(), createFunction, numberOfCells, direction,
                             viewSize, eventFunction, cells);
}

TableViewNLayer* TableViewNLayer::createEx2(int createFunction, int numberOfCells,
                                            Direction direction, Size viewSize, int eventFunction,
                                            Size cellSize) {
    return createInitialised(new TableViewNLayer(), createFunction, numberOfCells, direction,
                             viewSize, eventFunction, std::vector<eng::Node*>{}, cellSize);
}

// A table that outlives the layer (held elsewhere) must not call it.
TableViewNLayer::~TableViewNLayer() {
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

bool TableViewNLayer::init() { return true; }

bool TableViewNLayer::init(const std::vector<eng::Node*>& cells, Direction direction, Size viewSize,
                           int eventFunction, bool adjust) {
    if (!init()) return false;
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
    m_cellSize = cellSize;
    return init(createFunction, numberOfCells, direction, viewSize, eventFunction, cells);
}

bool TableViewNLayer::createTableView(Direction direction, Size viewSize) {
    updateMaxSizeDynamic(direction);
    makeTable(direction, viewSize, true);
    return true;
}

bool TableViewNLayer::coversTotal() {
    return m_maxCellSize.width >= m_totalSize.width && m_maxCellSize.height >= m_totalSize.height;
}

// A second table replaces the first.
void TableViewNLayer::makeTable(Direction direction, Size viewSize, bool adjust) {
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
        m_table->removeFromParent();
        m_table = nullptr;
    }
    TableViewN* table = TableViewN::create(this, viewSize);
    table->setDirection(direction);
    table->setAnchorPoint({0, 0});
    table->setPosition(0, 0);
    table->setDelegate(this);
    table->setAdjustCellPosition(adjust);
    table->setSelectIndex(0);
    if (direction == Direction::kVertical)
        table->setVerticalFillOrder(TableViewN::VerticalFillOrder::kTopDown);
    else
        table->reloadData();
    if (coversTotal()) table->setDragScrollEnabled(false);
    addChild(table, kTableZOrder, kTableTag);
    m_table = table;
}

// --- sizes ---------------------------------------------------------------

void TableViewNLayer::accumulateSize(Size size, Direction direction) {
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

void TableViewNLayer::upateMaxSize(Direction direction) {
    m_totalSize = Size{};
    m_maxCellSize = Size{};
    for (eng::Node* node : m_cellArray.nodes()) {
        if (!node) break;
        accumulateSize(node->getContentSize(), direction);
    }
    m_sizesDirty = false;
}

void TableViewNLayer::updateMaxSizeDynamic(Direction direction) {
    m_totalSize = Size{};
    m_maxCellSize = Size{};
    for (int i = 0; i < m_numberOfCells; ++i)
        accumulateSize(i == 0 ? m_selectedCellSize : m_normalCellSize, direction);
    m_sizesDirty = false;
}

Size TableViewNLayer::totalSizeForTable(TableViewN* table) {
    if (m_sizesDirty) {
        Direction direction = table ? table->getDirection() : Direction::kVertical;
        if (m_cellCreateHandler != 0)
            updateMaxSizeDynamic(direction);
        else
            upateMaxSize(direction);
    }
    return m_totalSize;
}

Size TableViewNLayer::maxCellSizeForTable(TableViewN* table) {
    totalSizeForTable(table);
    return m_maxCellSize;
}

Size TableViewNLayer::cellSizeForTable(TableViewN* table, size_t idx) {
    TableViewCell* cell = table ? table->cellAtIndex(idx) : nullptr;
    if (!cell) return m_normalCellSize;
    Size content = cell->getContentSize();
    return {content.width * cell->getScaleX(), content.height * cell->getScaleY()};
}

void TableViewNLayer::setCellSize(Size normal, Size selected) {
    m_normalCellSize = normal;
    m_cellSize = selected;
    m_selectedCellSize = selected;
    if (m_table) m_table->invalidateCellSizes();
}

void TableViewNLayer::setNumberOfCell(int numberOfCells) {
    if (numberOfCells == m_numberOfCells) return;
    m_numberOfCells = numberOfCells;
    if (!m_table) return;
    bool horizontal = m_table->getDirection() == Direction::kHorizontal;
    float cell = horizontal ? m_cellSize.width : m_cellSize.height;
    Size view = m_table->getViewSize();
    m_table->setDragScrollEnabled(numberOfCells * cell > (horizontal ? view.width : view.height));
}

void TableViewNLayer::setCellArray(const std::vector<eng::Node*>& cells) {
    if (m_cellArray.sameAs(cells)) return;
    m_cellArray.assign(cells);
    if (m_cellCreateHandler == 0) m_numberOfCells = static_cast<int>(m_cellArray.size());
}

void TableViewNLayer::resetCellArray(const std::vector<eng::Node*>& cells) {
    setCellArray(cells);
    m_sizesDirty = true;
    if (!m_table) return;
    m_table->resetOldDirection();
    m_table->reloadData();
    m_table->setDragScrollEnabled(!coversTotal());
}

// --- cells ---------------------------------------------------------------

size_t TableViewNLayer::numberOfCellsInTableView(TableViewN* /*table*/) {
    return m_numberOfCells > 0 ? static_cast<size_t>(m_numberOfCells) : 0;
}

TableViewCell* TableViewNLayer::tableCellAtIndex(TableViewN* table, size_t idx) {
    TableViewCell* recycled = table->dequeueCell();
    if (m_cellCreateHandler != 0) {
        TableViewCell* cell = CellFill::byScript(recycled, m_cellCreateHandler, idx);
        cell->setContentSize(m_cellSize);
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

// Registering the function already held keeps it: releasing it first would
// leave the layer holding a released function.
void TableViewNLayer::registScriptHandler(int function) {
    int handler = CallFunManager::getFunction(function);
    if (handler == m_eventHandler) return;
    unregistScriptHandler();
    m_eventHandler = handler;
}

void TableViewNLayer::unregistScriptHandler() {
    if (m_eventHandler != 0) TableViewScriptCalls::releaseHandler(m_eventHandler);
    m_eventHandler = 0;
}

void TableViewNLayer::registScriptCellCreateHandler(int function) {
    int handler = CallFunManager::getFunction(function);
    if (handler == m_cellCreateHandler) return;
    unregistScriptCellCreateHandler();
    m_cellCreateHandler = handler;
}

void TableViewNLayer::unregistScriptCellCreateHandler() {
    if (m_cellCreateHandler != 0) TableViewScriptCalls::releaseHandler(m_cellCreateHandler);
    m_cellCreateHandler = 0;
}

void TableViewNLayer::registScriptEvent(const eng::Rect* rect, int function) {
    if (rect) m_rectEvents.add(*rect, CallFunManager::getFunction(function));
}

int TableViewNLayer::getScriptEventHandle(const Vec2* point) const {
    return point ? m_rectEvents.handlerAt(*point) : 0;
}

void TableViewNLayer::setSliderNode(eng::Node* node, float offset) {
    TableSlider::attach(this, m_table, node, offset);
}

void TableViewNLayer::updateSliderPosition() { TableSlider::update(this, m_table); }

// --- pass-through --------------------------------------------------------

void TableViewNLayer::setAdjustCellPosition(bool adjust) {
    if (m_table) m_table->setAdjustCellPosition(adjust);
}

void TableViewNLayer::setMoveCellStep(bool step) {
    if (m_table) m_table->moveCellByStep(step);
}

void TableViewNLayer::setSelectCell(int idx, bool animated) {
    if (m_table && idx >= 0) m_table->selecteCell(static_cast<size_t>(idx), animated);
}

TableViewN* TableViewNLayer::getTableview(TableViewNLayer* layer) {
    return layer ? dynamic_cast<TableViewN*>(layer->getChildByTag(kTableTag)) : nullptr;
}

// --- the table's events ----------------------------------------------------

void TableViewNLayer::scrollViewDidScroll(eng::ScrollView* /*view*/) { updateSliderPosition(); }

void TableViewNLayer::tableCellTouched(TableViewN* /*table*/, TableViewCell* cell, Vec2* point) {
    int handler = getScriptEventHandle(point);
    if (handler != 0)
        TableViewScriptCalls::runWithInteger(handler, static_cast<int>(cell->getIdx()));
}

void TableViewNLayer::tableCellSelected(TableViewN* /*table*/, TableViewCell* cell,
                                        TableViewCell* oldCell) {
    if (m_eventHandler > 0)
        TableViewScriptCalls::runCellEvent(m_eventHandler, "select", cell, oldCell);
}

void TableViewNLayer::tableCellMovedInSelected(TableViewN* /*table*/, TableViewCell* cell) {
    if (m_eventHandler > 0)
        TableViewScriptCalls::runCellEvent(m_eventHandler, "movedin", cell, nullptr);
}
