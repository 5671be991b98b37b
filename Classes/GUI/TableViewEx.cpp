#include "Classes/GUI/TableViewEx.h"

#include <algorithm>

#include "Classes/GUI/TableViewExDataSource.h"
#include "Classes/GUI/TableViewExDelegate.h"
#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;

TableViewEx* TableViewEx::create(TableViewExDataSource* dataSource, Size viewSize,
                                 eng::Node* container) {
    auto* table = new TableViewEx();
    table->initWithViewSize(viewSize, container);
    table->autorelease();
    table->setDataSource(dataSource);
    table->_updateContentSize();
    return table;
}

bool TableViewEx::initWithViewSize(Size viewSize, eng::Node* container) {
    if (!SnappingTableView::initWithViewSize(viewSize, container)) return false;
    m_delegate = nullptr;
    return true;
}

void TableViewEx::setDataSource(TableViewExDataSource* dataSource) {
    m_dataSource = dataSource;
    invalidateCellSizes();
}

void TableViewEx::forgetDataSourceAndDelegate() {
    setDataSource(nullptr);
    setDelegate(nullptr);
}

Size TableViewEx::sourceCellSize(size_t idx) {
    return m_dataSource ? m_dataSource->cellSizeForTable(this, idx) : Size{};
}

TableViewCell* TableViewEx::sourceCellAtIndex(size_t idx) {
    return m_dataSource ? m_dataSource->tableCellAtIndex(this, idx) : nullptr;
}

size_t TableViewEx::sourceCellCount() {
    return m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
}

Size TableViewEx::sourceTotalSize() {
    return m_dataSource ? m_dataSource->totalSizeForTable(this) : Size{};
}

void TableViewEx::tellCellSelected(TableViewCell* cell, TableViewCell* old) {
    m_delegate->tableCellSelected(this, cell, old);
}

void TableViewEx::tellCellTouched(TableViewCell* cell, Vec2* point) {
    m_delegate->tableCellTouched(this, cell, point);
}

void TableViewEx::tellScrolled() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void TableViewEx::_moveCellOutOfSight(TableViewCell* cell) {
    SnappingTableView::_moveCellOutOfSight(cell);
    cell->reset();
}

void TableViewEx::updateCellAtIndex(size_t idx) {
    TableViewCell* cell = takeNewCellFor(idx);
    if (!cell) return;
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
    if (!getSelectedCell() && isAdjustCellPosition()) {
        setSelectedCell(cell);
        adjustCellPosition(false);
    }
}

Vec2 TableViewEx::selectionCentre() const {
    Size view = getViewSize();
    return Vec2{view.width * 0.5f, view.height * 0.5f} - getContainer()->getPosition();
}

void TableViewEx::adjustCellPosition(bool animated) {
    TableViewCell* cell = getSelectedCell();
    if (!cell || !getContainer()) return;
    Size content = cell->getContentSize();
    Vec2 centre = cell->getPosition() + Vec2{content.width * 0.5f, content.height * 0.5f};
    Vec2 d = selectionCentre() - centre;
    if (getDirection() == Direction::kHorizontal)
        d.y = 0;
    else if (getDirection() == Direction::kVertical)
        d.x = 0;
    Vec2 target = getContainer()->getPosition() + d;
    Vec2 low = getMinInset();
    Vec2 high = getMaxInset();
    float x = std::max(std::min(target.x, high.x), low.x);
    float y = std::max(std::min(target.y, high.y), low.y);
    setContentOffset({x, y}, animated);
}
