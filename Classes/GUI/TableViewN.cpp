/*
 * Draws the cells near a selection window larger than the rest and keeps the list scrollable until
 * its last cell reaches that window. setSelectIndex places the window, _updateInset turns it into
 * scroll limits, and adjustCellPosition scrolls the selected cell to it within those limits. After
 * a scroll, layOutAfterScroll finds the index range the window covers and has magnify rescale and
 * reposition the cells in use. Sizes are asked of the data source as they are needed, so it must
 * be able to answer before an index is selected.
 */
#include "Classes/GUI/TableViewN.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/TableViewCell.h"

using eng::Rect;
using eng::Size;
using eng::TableViewCell;
using eng::Vec2;

// Without a data source the size is zero; magnify checks for a zero length before dividing by it.
Size TableViewN::normalSize() {
    return getDataSource() ? getDataSource()->normalCellSizeForTable(this) : Size{};
}

Size TableViewN::selectedSize() {
    return getDataSource() ? getDataSource()->selectedCellSizeForTable(this) : Size{};
}

// --- selection -----------------------------------------------------------

void TableViewN::setSelectIndex(int idx) {
    // The window is worked out when the index changes, from the sizes the data source gives at
    // that moment. With normal width 100, index 2 in a horizontal table puts its origin at x =
    // 200.
    if (idx == m_selectIndex) return;
    m_selectIndex = idx;
    Size selected = selectedSize();
    Size normal = normalSize();
    m_selectedRect = Rect(0, 0, selected.width, selected.height);
    for (int i = 0; i < idx; ++i) {
        if (isHorizontal())
            m_selectedRect.origin.x += normal.width;
        else
            m_selectedRect.origin.y += normal.height;
    }
}

float TableViewN::offsetBackBy(size_t idx) {
    float from = alongAxis(maxContainerOffset());
    float length = alongAxis(normalSize());
    // The list depends on the start offset and the normal length, so a change in either one starts
    // it again. The exact comparison is intended: both are stored copies of earlier results.
    if (m_stepsBack.empty() || from != m_stepFrom || length != m_stepLength) {
        m_stepsBack.assign(1, from);
        m_stepFrom = from;
        m_stepLength = length;
    }
    // Grows the list just as far as idx. From 0 with length 100, index 3 leaves 0, -100, -200,
    // -300 and returns the last.
    while (m_stepsBack.size() <= idx)
        m_stepsBack.push_back(m_stepsBack.back() - length);
    return m_stepsBack[idx];
}

void TableViewN::adjustCellPosition(bool animated) {
    TableViewCell* cell = getSelectedCell();
    if (!cell || cell->getIdx() == TableViewCell::kInvalidIndex) return;
    Vec2 m = maxContainerOffset();
    if (getDirection() == Direction::kHorizontal)
        m.x = offsetBackBy(cell->getIdx());
    else if (getDirection() != Direction::kBoth)
        m.y = offsetBackBy(cell->getIdx());
    // The upper limit is applied first and the lower one second, so the lower one wins if content
    // shorter than the window makes them cross.
    Vec2 low = getMinInset();
    Vec2 high = getMaxInset();
    float x = std::max(std::min(m.x, high.x), low.x);
    float y = std::max(std::min(m.y, high.y), low.y);
    setContentOffset({x, y}, animated);
}

Vec2 TableViewN::selectionCentre() const {
    // The window is fixed in the view while the cells move with the container, so subtracting the
    // container's position gives the matching point of the content.
    return Vec2{m_selectedRect.getMidX(), m_selectedRect.getMidY()} - getContainer()->getPosition();
}

// --- layout --------------------------------------------------------------

void TableViewN::setContentSize(Size size) {
    if (!getContainer()) return;
    getContainer()->setContentSize(size);
    _updateInset();
}

void TableViewN::_updateInset() {
    eng::Node* container = getContainer();
    if (!container) return;
    Size content = container->getContentSize();
    setMaxInset(maxContainerOffset());
    // With a window ending at x = 150 and content 550 wide at scale 1, the lowest offset is -400.
    // With normal cells 100 wide and a maximum offset of 0, that is just where index 4 stands at
    // the start.
    setMinInset({m_selectedRect.getMaxX() - content.width * container->getScaleX(),
                 m_selectedRect.getMaxY() - content.height * container->getScaleY()});
}

// A cell of zero content width or height keeps its scale: no scale gives it
// a size.
void TableViewN::updateCellAtIndex(size_t idx) {
    TableViewCell* cell = takeNewCellFor(idx);
    if (!cell) return;
    Size normal = normalSize();
    Size content = cell->getContentSize();
    if (content.width != 0) cell->setScaleX(normal.width / content.width);
    if (content.height != 0) cell->setScaleY(normal.height / content.height);
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
    // The cast keeps the comparison signed, so a select index of -1 matches no cell.
    // adjustCellPosition reads the selected cell and its index, so both must be set before it is
    // called.
    if (static_cast<long>(idx) == m_selectIndex && isAdjustCellPosition()) {
        setSelectedCell(cell);
        adjustCellPosition(false);
    }
}

// The window's first and last content points, as the visible range is found
// from the view's.
std::pair<size_t, size_t> TableViewN::selectionRange() {
    eng::Node* container = getContainer();
    float sx = container->getScaleX();
    float sy = container->getScaleY();
    const Rect& rect = m_selectedRect;
    Vec2 o = Vec2{0, 0} - getContentOffset();
    if (isTopDown())
        o.y += rect.getMinY() + rect.size.height / sy;
    else
        o.y += rect.getMinY();
    o.x += rect.getMinX();
    size_t first = _indexFromOffset(o);
    if (isTopDown())
        o.y -= getViewSize().height / sy;
    else
        o.y += getViewSize().height / sy;
    o.x += rect.getMinX() + rect.size.width / sx;
    return {first, _indexFromOffset(o)};
}

void TableViewN::layOutAfterScroll() {
    // The range is taken once, before magnify changes sizes, so the whole pass judges cells
    // against the same window.
    auto [selStart, selEnd] = selectionRange();
    for (size_t idx : indicesInUse())
        magnify(idx, selStart, selEnd);
}

// Outside the selection range a cell has its normal scale. Inside it the
// scale falls linearly from the selected one, when the content offset would
// put the cell at the start of a list of normal cells, to the normal one a
// normal cell length away.
void TableViewN::magnify(size_t idx, size_t selStart, size_t selEnd) {
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return; // a delegate called for an earlier cell took it
    Size normal = normalSize();
    Size content = cell->getContentSize();
    float scale = cell->getScaleX();
    if (idx < selStart || idx > selEnd) {
        if (content.width != 0) scale = normal.width / content.width;
    } else if (alongAxis(content) != 0) {
        float along = alongAxis(normal);
        float m = getDirection() == Direction::kBoth ? alongAxis(maxContainerOffset())
                                                     : offsetBackBy(idx);
        // Distance from the cell's resting offset, capped at one normal length, where the scale is
        // back to normal. For normal 100, selected 150, content 150, resting offset -200 and
        // current offset -170, d is 30 and the scale is 0.667 + 0.333 * 0.7 = 0.9, shown as 135.
        float d = std::min(std::fabs(m - alongAxis(getContentOffset())), along);
        float selected = alongAxis(selectedSize()) / alongAxis(content);
        float nor = along / alongAxis(content);
        scale = along > 0 ? nor + (selected - nor) / along * (along - d) : nor;
        // A cell already enlarged has a scale other than nor, so the delegate hears of the start
        // of growth and not of each further step. The delegate may remove the cell, so it is
        // retained over the call and left alone if the table no longer has it at idx.
        if (cell->getScaleX() == nor && scale > nor && getDelegate()) {
            cell->retain();
            getDelegate()->tableCellMovedInSelected(this, cell);
            bool stillHere = cellAtIndex(idx) == cell;
            cell->release();
            if (!stillHere) return;
        }
    }
    // Both axes are compared because updateCellAtIndex can give them different scales, while
    // setScale makes them equal.
    if (scale != cell->getScaleX() || scale != cell->getScaleY()) {
        cell->setScale(scale);
        cellSizeChanged(idx);
    }
    // Set even when the scale is unchanged, since a neighbour's new size can move this cell.
    cell->setPosition(_offsetFromIndex(idx));
}
