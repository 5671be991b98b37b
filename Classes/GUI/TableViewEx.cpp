/*
 * Keeps the selected cell centred by moving the container, not the cell. A newly made cell may
 * become the selection, and adjustCellPosition then compares its centre with selectionCentre, both
 * in container coordinates. The difference, held within the insets, becomes the new content
 * offset.
 */
#include "Classes/GUI/TableViewEx.h"

#include <algorithm>

#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;

void TableViewEx::_moveCellOutOfSight(TableViewCell* cell) {
    SnappingTableView::_moveCellOutOfSight(cell);
    cell->reset();
}

void TableViewEx::updateCellAtIndex(size_t idx) {
    TableViewCell* cell = takeNewCellFor(idx);
    if (!cell) return;
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
    // Without a delegate the selection does not stick, and adjustCellPosition then returns without
    // moving anything.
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
    // Horizontally, with a view 400 wide, the container at -100 and a cell centre at 400, d is 300
    // - 400 = -100 and the target is -200.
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
