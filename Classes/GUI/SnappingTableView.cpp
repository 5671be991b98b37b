/*
 * Lays out only the cells in view, recycles those that leave it, and selects and snaps cells when
 * a drag ends. Each scroll report runs scrollViewDidScroll, which finds the visible index range,
 * frees the cells outside it and fills the gaps. m_cellsUsed stays sorted by index, which the
 * bisections rely on, and holds one reference per cell; recycling carries that reference over to
 * m_cellsFreed. m_offsets caches the cell starts, so a change of direction, sizes or numbering has
 * to invalidate it before cells are placed. Delegate calls may drop the table, hence
 * keepAliveThisFrame.
 */
#include "Classes/GUI/SnappingTableView.h"

#include <algorithm>
#include <cmath>

#include "Classes/GUI/CellTapPoint.h"
#include "engine/ui/TableViewCell.h"

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;

namespace {

bool byIndex(const TableViewCell* cell, size_t idx) { return cell->getIdx() < idx; }

} // namespace

// The function is only stored here; it first runs on an offset query, when the derived class that
// answers sourceCellSize exists.
SnappingTableView::SnappingTableView()
    : m_offsets([this](size_t idx) { return alongAxis(sourceCellSize(idx)); }) {}

SnappingTableView::~SnappingTableView() {
    for (TableViewCell* cell : m_cellsUsed)
        cell->release();
    for (TableViewCell* cell : m_cellsFreed)
        cell->release();
    if (m_selectedCell) m_selectedCell->release();
}

bool SnappingTableView::initWithViewSize(Size viewSize, eng::Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    m_fillOrder = VerticalFillOrder::kBottomUp;
    setDirection(Direction::kVertical);
    // The table is the scroll view's delegate itself, which is how scroll reports arrive at
    // scrollViewDidScroll; the delegate told of selections and taps is a separate one.
    ScrollView::setDelegate(this);
    return true;
}

void SnappingTableView::setDirection(Direction direction) {
    // The cached starts are sums of widths or of heights. The comparison has to come before the
    // base setter, which overwrites the old direction.
    if (direction != getDirection()) m_offsets.invalidateAll();
    ScrollView::setDirection(direction);
}

void SnappingTableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    if (!m_cellsUsed.empty()) reloadData();
}

void SnappingTableView::_updateContentSize() {
    setContentSize(sourceTotalSize());
    // The content is moved to its start only when the direction differs from the one last seen
    // here, so an ordinary reload leaves the scroll offset alone.
    if (m_oldDirection == getDirection()) return;
    setContentOffset(isHorizontal() ? Vec2{0, 0} : Vec2{0, minContainerOffset().y});
    m_oldDirection = getDirection();
}

// --- offsets and indices -------------------------------------------------

Vec2 SnappingTableView::offsetFromIndexUnflipped(size_t idx) {
    float start = m_offsets.startOf(idx);
    return isHorizontal() ? Vec2{start, 0} : Vec2{0, start};
}

Vec2 SnappingTableView::_offsetFromIndex(size_t idx) {
    Vec2 offset = offsetFromIndexUnflipped(idx);
    // Top-down lists count from the upper edge while y grows upwards: in a container 300 high with
    // cells of 100, cell 0 is placed at y 200 and cell 2 at y 0.
    if (isTopDown()) offset.y = getContainerSize().height - offset.y - sourceCellSize(idx).height;
    return offset;
}

long SnappingTableView::indexFromOffsetUnflipped(Vec2 point) {
    return m_offsets.indexAt(alongAxis(point), cellCount());
}

size_t SnappingTableView::_indexFromOffset(Vec2 point) {
    if (isTopDown()) point.y = getContainerSize().height - point.y;
    long idx = indexFromOffsetUnflipped(point);
    // An empty list gives -1, which becomes 0, so the result alone does not prove that a cell
    // exists there.
    return idx <= 0 ? 0 : static_cast<size_t>(idx);
}

// --- cells ---------------------------------------------------------------

TableViewCell* SnappingTableView::cellAtIndex(size_t idx) const {
    auto found = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), idx, byIndex);
    return found != m_cellsUsed.end() && (*found)->getIdx() == idx ? *found : nullptr;
}

std::vector<size_t> SnappingTableView::indicesInUse() const {
    std::vector<size_t> indices;
    indices.reserve(m_cellsUsed.size());
    for (const TableViewCell* cell : m_cellsUsed)
        indices.push_back(cell->getIdx());
    return indices;
}

TableViewCell* SnappingTableView::dequeueCell() {
    if (m_cellsFreed.empty()) return nullptr;
    // The cell freed longest ago goes first. Its reference passes to the autorelease pool, so the
    // caller has to retain the cell or add it to a parent before the pool drains.
    TableViewCell* cell = m_cellsFreed.front();
    m_cellsFreed.pop_front();
    cell->autorelease();
    return cell;
}

void SnappingTableView::_setIndexForCell(size_t idx, TableViewCell* cell) {
    cell->setAnchorPoint({0, 0});
    cell->setPosition(_offsetFromIndex(idx));
    cell->setIdx(idx);
}

void SnappingTableView::_addCellIfNecessary(TableViewCell* cell) {
    eng::Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container->addChild(cell);
    }
    // This reference belongs to m_cellsUsed and is separate from the container's, so recycle can
    // later take the cell out of the container without destroying it.
    cell->retain();
    auto at = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), cell->getIdx(), byIndex);
    m_cellsUsed.insert(at, cell);
    cellSizeChanged(cell->getIdx());
}

// The reference moves from the cells in use to the free cells.
void SnappingTableView::recycle(TableViewCell* cell) {
    auto found = std::find(m_cellsUsed.begin(), m_cellsUsed.end(), cell);
    // A cell that is not in use is ignored, so recycling it twice cannot list it as free twice.
    if (found == m_cellsUsed.end()) return;
    m_cellsUsed.erase(found);
    m_cellsFreed.push_back(cell);
    cellSizeChanged(cell->getIdx());
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void SnappingTableView::_moveCellOutOfSight(TableViewCell* cell) { recycle(cell); }

TableViewCell* SnappingTableView::takeNewCellFor(size_t idx) {
    if (!getContainer() || idx == TableViewCell::kInvalidIndex || !isCellIndex(idx)) return nullptr;
    // The old cell is freed before the source is asked, so the source can dequeue it and fill it
    // again. The cell returned has not been placed or retained yet.
    if (TableViewCell* old = cellAtIndex(idx)) _moveCellOutOfSight(old);
    return sourceCellAtIndex(idx);
}

void SnappingTableView::reloadData() {
    // Iterates over a copy, because recycle erases from m_cellsUsed.
    std::vector<TableViewCell*> shown = m_cellsUsed;
    for (TableViewCell* cell : shown)
        recycle(cell);
    m_offsets.invalidateAll();
    _updateContentSize();
    // Called directly, so the cells are filled again even when the offset has not changed.
    if (cellCount() > 0) scrollViewDidScroll(this);
}

// The indices move first and the cells are placed after, so that every
// position is computed from the final numbering.
void SnappingTableView::shiftIndices(size_t first, bool up) {
    // One index earlier, because a removal passes the index after the removed cell. Removing cell
    // 3 passes 4: the starts up to cell 3 depend on cells 0 to 2 and stay, the later ones are
    // dropped.
    m_offsets.invalidateFrom(first == 0 ? 0 : first - 1);
    std::vector<TableViewCell*> moved;
    for (TableViewCell* cell : m_cellsUsed) {
        if (cell->getIdx() < first) continue;
        // Every index from first on moves by one the same way, so m_cellsUsed stays sorted. Moving
        // down needs the cell before first to have left the list, or two cells would share an
        // index.
        cell->setIdx(up ? cell->getIdx() + 1 : cell->getIdx() - 1);
        moved.push_back(cell);
    }
    for (TableViewCell* cell : moved)
        _setIndexForCell(cell->getIdx(), cell);
}

void SnappingTableView::insertCellAtIndex(size_t idx) {
    if (!getContainer() || idx == TableViewCell::kInvalidIndex || !isCellIndex(idx)) return;
    keepAliveThisFrame();
    m_offsets.invalidateFrom(idx);
    if (cellAtIndex(idx)) shiftIndices(idx, true);
    TableViewCell* cell = sourceCellAtIndex(idx);
    if (!cell) return;
    // The index has to be set before the add, which sorts the cell into m_cellsUsed by it.
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
    _updateContentSize();
}

void SnappingTableView::removeCellAtIndex(size_t idx) {
    if (idx == TableViewCell::kInvalidIndex || !isCellIndex(idx)) return;
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // Taken out before the shift, which gives its index to the cell that follows.
    _moveCellOutOfSight(cell);
    shiftIndices(idx + 1, false);
}

// --- selection -----------------------------------------------------------

void SnappingTableView::forceSelectCell(TableViewCell* cell) {
    keepAliveThisFrame();
    TableViewCell* old = m_selectedCell;
    // Without a delegate the selection is cleared, and the cell passed in is not kept.
    if (!hasTableDelegate()) {
        m_selectedCell = nullptr;
        if (old) old->release();
        return;
    }
    m_selectedCell = cell;
    // Selecting the same cell again balances out: it is retained once more here, and its earlier
    // reference goes to the pool.
    if (cell) cell->retain();
    // The old cell lives through the call, whatever the delegate does.
    if (old) old->autorelease();
    tellCellSelected(cell, old);
}

void SnappingTableView::setSelectedCell(TableViewCell* cell) {
    if (cell != m_selectedCell) forceSelectCell(cell);
}

void SnappingTableView::setSelectedCell(size_t idx, bool animated) {
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    setSelectedCell(cell);
    adjustCellPosition(animated);
}

void SnappingTableView::selecteCell(size_t idx, bool animated) {
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // Skips the comparison setSelectedCell makes, so the delegate is told again even when the cell
    // is already selected.
    forceSelectCell(cell);
    adjustCellPosition(animated);
}

// --- the scroll pass -----------------------------------------------------

void SnappingTableView::scrollViewDidScroll(eng::ScrollView* /*view*/) {
    size_t count = cellCount();
    // The zero test also protects count - 1 in layOutVisibleRange from wrapping round.
    if (count == 0 || !getContainer()) return;
    keepAliveThisFrame();
    layOutVisibleRange(count);
    tellScrolled();
    layOutAfterScroll();
}

void SnappingTableView::layOutVisibleRange(size_t count) {
    eng::Node* container = getContainer();
    float sx = container->getScaleX();
    float sy = container->getScaleY();
    Size view = getViewSize();
    Vec2 o = Vec2{0, 0} - getContentOffset();
    // A top-down list starts at the upper edge of the view. At scale 1, with a view 100 high,
    // content 300 high and offset -200, o.y is 200 and rises to 300, which flips to 0 and gives
    // cell 0. The lower edge at 200 flips to 100, so with cells of 50 the range ends at cell 1.
    if (isTopDown()) o.y += view.height / sy;
    size_t start = _indexFromOffset(o);
    if (isTopDown())
        o.y -= view.height / sy;
    else
        o.y += view.height / sy;
    o.x += view.width / sx;
    size_t end = _indexFromOffset(o);

    // As the list is sorted, cells outside the range sit at its two ends, and trimming stops at
    // the first one inside.
    while (!m_cellsUsed.empty() && m_cellsUsed.front()->getIdx() < start)
        _moveCellOutOfSight(m_cellsUsed.front());
    while (!m_cellsUsed.empty() && m_cellsUsed.back()->getIdx() <= count - 1 &&
           m_cellsUsed.back()->getIdx() > end)
        _moveCellOutOfSight(m_cellsUsed.back());
    for (size_t i = start; i <= end; ++i)
        if (!cellAtIndex(i)) updateCellAtIndex(i);
}

// --- touches -------------------------------------------------------------

void SnappingTableView::touchEndedAt(int touchId, Vec2 location) {
    const std::vector<int>& touches = getTouches();
    if (std::find(touches.begin(), touches.end(), touchId) == touches.end()) return;
    if (!getContainer()) {
        ScrollView::touchEndedAt(touchId, location);
        return;
    }
    if (!isVisible()) {
        // Nothing is reported, but the touch is forgotten: a touch left
        // tracked would turn the next one into a pinch.
        removeTouch(touchId);
        return;
    }
    keepAliveThisFrame();
    // A single finger that has not moved is a tap, and one that has moved is a drag release. With
    // more fingers down the scroll view handles the end alone.
    if (touches.size() == 1 && !isTouchMoved())
        tapEnded(touchId, location);
    else if (touches.size() == 1)
        dragReleased(touchId, location);
    else
        ScrollView::touchEndedAt(touchId, location);
}

// The tap is told after the scroll view has let go of the touch, so that
// the delegate may reload or remove the table.
void SnappingTableView::tapEnded(int touchId, Vec2 location) {
    Vec2 p = getContainer()->convertToNodeSpace(location);
    TableViewCell* cell = _cellWithIndex(_indexFromOffset(p));
    ScrollView::touchEndedAt(touchId, location);
    if (!cell || !hasTableDelegate()) return;
    // Keeps the cell alive through the delegate call, even if the delegate reloads the table.
    cell->retain();
    cell->autorelease();
    Vec2 local = tapPointInCell(p, cell);
    tellCellTouched(cell, &local);
}

Vec2 SnappingTableView::tapPointInCell(Vec2 p, const TableViewCell* cell) const {
    return CellTapPoint::of(p, cell->getContentSize(), p - cell->getPosition());
}

// With the adjust flag the snap replaces deceleration. A release whose
// selection centre lies over no cell in use keeps the selection and
// decelerates as a plain scroll view would: nothing could be snapped, and
// the content must not stay where the finger left it.
void SnappingTableView::dragReleased(int touchId, Vec2 location) {
    Vec2 q = selectionCentre();
    size_t idx = _indexFromOffset(q);
    if (!m_adjust) {
        // With no cell in use under the centre this passes null, which clears the selection.
        setSelectedCell(_cellWithIndex(idx));
        ScrollView::touchEndedAt(touchId, location);
        return;
    }
    TableViewCell* target = _cellWithIndex(idx);
    // A flick counts only while the centre is still over the selected cell; a longer drag has
    // already reached another one. The test also ensures that flickedIndex has a selected cell to
    // measure from.
    if (target && target == m_selectedCell) target = _cellWithIndex(flickedIndex(idx, q));
    if (!target) {
        ScrollView::touchEndedAt(touchId, location);
        return;
    }
    setSelectedCell(target);
    adjustCellPosition(true);
    // The scroll view's own handler is not called on this path, so the touch has to be forgotten
    // here.
    removeTouch(touchId);
}

// A release at least kFlickDistance behind the selected cell's centre after
// a last step of kFlickStep or more forwards goes one cell back, and the
// mirror case one cell on, within the list.
size_t SnappingTableView::flickedIndex(size_t idx, Vec2 centre) {
    Size c = m_selectedCell->getContentSize();
    Vec2 d = centre - (m_selectedCell->getPosition() + Vec2{c.width * 0.5f, c.height * 0.5f});
    // The distance across the scrolling axis is zeroed, so sideways drift cannot change the index.
    if (getDirection() == Direction::kHorizontal)
        d.y = 0;
    else if (getDirection() == Direction::kVertical)
        d.x = 0;
    Vec2 step = getScrollDistance();
    if (((d.x <= -kFlickDistance && step.x >= kFlickStep) ||
         (d.y <= -kFlickDistance && step.y >= kFlickStep)) &&
        idx != 0)
        --idx;
    size_t count = cellCount();
    // Written as idx + 1 < count because count - 1 would wrap round for an empty list.
    if (((d.x >= kFlickDistance && step.x <= -kFlickStep) ||
         (d.y >= kFlickDistance && step.y <= -kFlickStep)) &&
        idx + 1 < count)
        ++idx;
    return idx;
}

void SnappingTableView::keepAliveThisFrame() {
    // The added reference lasts until the autorelease pool drains, so a delegate may drop the last
    // outside one while a method of the table is still running.
    retain();
    autorelease();
}
