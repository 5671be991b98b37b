/*
 * Turns a data source's cell sizes into running offsets along the list, then bisects them to find
 * which indices the view covers. Reloads, insertions and removals go through relayout; a scroll
 * enters at notifyScrolled and only runs the last step, layoutVisibleCells. Cells move between two
 * lists, in use and free, and each list owns one reference per cell. The cells in use must stay
 * sorted by index, since lookup, insertion and trimming rely on it. Touches follow one candidate
 * cell until it is tapped or the tap is given up.
 */
#include "engine/ui/TableView.h"

#include <algorithm>

#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {

namespace {

// Compares a cell with a bare index, the form std::lower_bound needs to bisect the cells in use.
bool byIndex(const TableViewCell* cell, size_t idx) { return cell->getIdx() < idx; }

} // namespace

TableView* TableView::create(TableViewDataSource* dataSource, Size viewSize, Node* container) {
    auto* table = new TableView();
    table->initWithViewSize(viewSize, container);
    table->autorelease();
    // The source must be set before the reload, which asks it for the count and sizes.
    table->setDataSource(dataSource);
    table->reloadData();
    return table;
}

TableView::~TableView() {
    for (TableViewCell* cell : m_cellsUsed)
        cell->release();
    for (TableViewCell* cell : m_cellsFreed)
        cell->release();
}

bool TableView::initWithViewSize(Size viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::kVertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

bool TableView::isTopDown() const {
    return !isHorizontal() && m_fillOrder == VerticalFillOrder::kTopDown;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    if (!m_cellsUsed.empty()) reloadData();
}

void TableView::reloadData() {
    // Walks a copy, because moveCellOutOfSight erases from m_cellsUsed. The cells are free before
    // relayout asks for new ones, so the source can reuse them at once.
    std::vector<TableViewCell*> shown = m_cellsUsed;
    for (TableViewCell* cell : shown)
        moveCellOutOfSight(cell);
    relayout();
}

// Positions first, then the content size (top-down offsets depend on it),
// then the cells already shown, then whatever came into view.
void TableView::relayout() {
    computeCellPositions();
    updateContentSize();
    repositionCellsInUse();
    layoutVisibleCells();
}

void TableView::computeCellPositions() {
    size_t count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
    // One entry more than there are cells: heights 40, 60 and 50 give 0, 40, 100, 150. An empty
    // list keeps a single 0, which cellCount reads as no cells.
    m_cellsPositions.assign(count + 1, 0);
    float along = 0;
    for (size_t i = 0; i < count; ++i) {
        m_cellsPositions[i] = along;
        Size size = m_dataSource->tableCellSizeForIndex(this, i);
        along += isHorizontal() ? size.width : size.height;
    }
    m_cellsPositions[count] = along;
}

// A new direction starts the list over at its beginning: the left end, or
// the top of the content. Otherwise a top-down list whose length changed
// keeps the same cells in view: its index 0 hangs from the content's top,
// which moved.
void TableView::updateContentSize() {
    float length = m_cellsPositions.empty() ? 0 : m_cellsPositions.back();
    // Read before setContentSize, so the growth can be measured below.
    float oldHeight = getContainerSize().height;
    Size view = getViewSize();
    setContentSize(isHorizontal() ? Size{length, view.height} : Size{view.width, length});
    if (m_oldDirection != getDirection()) {
        m_oldDirection = getDirection();
        setContentOffset(isHorizontal() ? Vec2{0, 0} : Vec2{0, minContainerOffset().y});
        return;
    }
    // Growth is in container units and the offset in view units, hence the scale. At scale 1,
    // growing from 300 to 340 takes an offset of -100 to -140, and the content's top stays at 200
    // in the view.
    float grown = getContainerSize().height - oldHeight;
    if (isTopDown() && grown != 0)
        setContentOffset(getContentOffset() - Vec2{0, grown * getContainer()->getScaleY()});
    // A list that grew from nothing (or shrank) may leave the offset outside
    // what its new length allows; the container goes back inside at once.
    if (!isDragging()) relocateContainer(false);
}

void TableView::repositionCellsInUse() {
    for (TableViewCell* cell : m_cellsUsed)
        cell->setPosition(offsetFromIndex(cell->getIdx()));
}

Vec2 TableView::offsetFromIndex(size_t idx) const {
    if (idx >= cellCount()) return {0, 0};
    if (isHorizontal()) return {m_cellsPositions[idx], 0};
    // The bottom-left corner of a top-down cell is where its span ends, hence idx + 1. With
    // positions 0, 40, 100, 150 and a container height of 150, cell 1 sits at 150 - 100 = 50.
    if (isTopDown()) return {0, getContainerSize().height - m_cellsPositions[idx + 1]};
    return {0, m_cellsPositions[idx]};
}

float TableView::alongList(Vec2 containerPoint) const {
    if (isHorizontal()) return containerPoint.x;
    if (isTopDown()) return getContainerSize().height - containerPoint.y;
    return containerPoint.y;
}

size_t TableView::indexFromOffset(Vec2 offset) const { return indexContaining(alongList(offset)); }

// The cell whose span [start, end) holds `along`; clamped to the list.
size_t TableView::indexContaining(float along) const {
    size_t count = cellCount();
    if (count == 0) return TableViewCell::kInvalidIndex;
    // Finds the first start beyond `along` and steps back one. With positions 0, 40, 100, 150, 40
    // gives cell 1, -5 gives cell 0 and 500 gives cell 2; the final entry is left out because no
    // cell starts there.
    auto after = std::upper_bound(m_cellsPositions.begin(), m_cellsPositions.end() - 1, along);
    size_t idx = after == m_cellsPositions.begin()
                     ? 0
                     : static_cast<size_t>(after - m_cellsPositions.begin()) - 1;
    return std::min(idx, count - 1);
}

// The cell whose span (start, end] holds `along`: a view edge that falls on a
// boundary shows nothing of the cell beyond it.
size_t TableView::indexEndingAt(float along) const {
    size_t count = cellCount();
    if (count == 0) return TableViewCell::kInvalidIndex;
    // Searches the end edges only. With ends 40, 100, 150, 100 gives cell 1 and 101 gives cell 2.
    auto end = std::lower_bound(m_cellsPositions.begin() + 1, m_cellsPositions.end(), along);
    return std::min(static_cast<size_t>(end - (m_cellsPositions.begin() + 1)), count - 1);
}

void TableView::notifyScrolled() {
    layoutVisibleCells();
    ScrollView::notifyScrolled();
}

void TableView::layoutVisibleCells() {
    // An empty list must stop here: both searches would give kInvalidIndex, the largest size_t,
    // and the fill loop's `i <= end` would never turn false.
    if (!m_dataSource || cellCount() == 0 || !getContainer()) return;
    // The view's rectangle in the container's space, as distances along the list.
    Vec2 offset = getContentOffset();
    Vec2 scale{getContainer()->getScaleX(), getContainer()->getScaleY()};
    Size view = getViewSize();
    // Undoes the container's offset and scale. An offset of -100 at scale 2 in a view 200 high
    // covers 50 to 150.
    Vec2 low{-offset.x / scale.x, -offset.y / scale.y};
    Vec2 high{(view.width - offset.x) / scale.x, (view.height - offset.y) / scale.y};
    float a = alongList(low);
    float b = alongList(high);
    // A top-down list reverses the two edges, so they are ordered first. When both fall on one
    // boundary, the end search gives the cell before start, and the max keeps the range from
    // turning backwards.
    size_t start = indexContaining(std::min(a, b));
    size_t end = std::max(start, indexEndingAt(std::max(a, b)));

    // Sorted order means only the two ends can be out of range. Trimming comes before filling so
    // that the cells freed here can be dequeued below.
    while (!m_cellsUsed.empty() && m_cellsUsed.front()->getIdx() < start)
        moveCellOutOfSight(m_cellsUsed.front());
    while (!m_cellsUsed.empty() && m_cellsUsed.back()->getIdx() > end)
        moveCellOutOfSight(m_cellsUsed.back());
    for (size_t i = start; i <= end; ++i)
        if (!cellAtIndex(i)) updateCellAtIndex(i);
}

void TableView::updateCellAtIndex(size_t idx) {
    if (!m_dataSource || idx >= cellCount()) return;
    if (TableViewCell* old = cellAtIndex(idx)) moveCellOutOfSight(old);
    TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
    // With no cell the index stays empty, and the next layout that covers it asks again.
    if (!cell) return;
    // Placing sets the index by which addCellIfNecessary finds the cell's slot.
    placeCell(idx, cell);
    addCellIfNecessary(cell);
}

void TableView::insertCellAtIndex(size_t idx) {
    // The source has already changed, so its count is asked for; cellCount still holds the old one
    // until relayout.
    if (!m_dataSource || idx >= m_dataSource->numberOfCellsInTableView(this)) return;
    // With 3, 4, 5 shown, inserting at 4 leaves 3, 5, 6, and relayout fills the gap.
    shiftIndicesFrom(idx, true);
    relayout();
}

void TableView::removeCellAtIndex(size_t idx) {
    if (!m_dataSource || idx > m_dataSource->numberOfCellsInTableView(this)) return;
    // Recycled before the shift, or the next cell would take the same index and two would share
    // it.
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    shiftIndicesFrom(idx + 1, false);
    relayout();
}

// The cells in use stay sorted: every index from `first` on moves by one.
void TableView::shiftIndicesFrom(size_t first, bool up) {
    for (TableViewCell* cell : m_cellsUsed)
        if (cell->getIdx() >= first) cell->setIdx(up ? cell->getIdx() + 1 : cell->getIdx() - 1);
}

TableViewCell* TableView::dequeueCell() {
    if (m_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = m_cellsFreed.front();
    m_cellsFreed.pop_front();
    // Hands the free list's reference to the autorelease pool, so the cell lives on until
    // addCellIfNecessary retains it.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(size_t idx) const {
    auto found = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), idx, byIndex);
    return found != m_cellsUsed.end() && (*found)->getIdx() == idx ? *found : nullptr;
}

void TableView::placeCell(size_t idx, TableViewCell* cell) {
    // Anchored at its bottom-left corner, the point offsetFromIndex computes.
    cell->setAnchorPoint({0, 0});
    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx));
}

void TableView::addCellIfNecessary(TableViewCell* cell) {
    Node* container = getContainer();
    if (cell->getParent() != container) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        container->addChild(cell);
    }
    // The list's own reference, apart from the container's, keeps the cell alive once it leaves
    // the container.
    cell->retain();
    auto at = std::lower_bound(m_cellsUsed.begin(), m_cellsUsed.end(), cell->getIdx(), byIndex);
    m_cellsUsed.insert(at, cell);
}

// The cell's reference moves from the cells in use to the free cells.
void TableView::moveCellOutOfSight(TableViewCell* cell) {
    // The cell must be in use. The delegate hears first, while the cell still has its index and
    // place in the list.
    if (m_tableDelegate) m_tableDelegate->tableCellWillRecycle(this, cell);
    if (cell == m_touchedCell) unhighlightTouchedCell();
    m_cellsUsed.erase(std::find(m_cellsUsed.begin(), m_cellsUsed.end(), cell));
    m_cellsFreed.push_back(cell);
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

TableViewCell* TableView::cellAtWorldPoint(Vec2 location) const {
    Vec2 point = getContainer()->convertToNodeSpace(location);
    Size content = getContainerSize();
    // indexFromOffset clamps, so without this test a touch outside the content would pick the
    // first or last cell.
    if (!Rect(0, 0, content.width, content.height).containsPoint(point)) return nullptr;
    return cellAtIndex(indexFromOffset(point));
}

void TableView::unhighlightTouchedCell() {
    TableViewCell* cell = m_touchedCell;
    // Cleared before the call, so a handler that recycles the cell does not cause a second
    // unhighlight.
    m_touchedCell = nullptr;
    if (cell && m_tableDelegate) m_tableDelegate->tableCellUnhighlight(this, cell);
}

bool TableView::touchBeganAt(int touchId, Vec2 location) {
    if (!ScrollView::touchBeganAt(touchId, location)) return false;
    if (getTouches().size() == 1) {
        m_touchedCell = cellAtWorldPoint(location);
        if (m_touchedCell && m_tableDelegate)
            m_tableDelegate->tableCellHighlight(this, m_touchedCell);
    } else {
        // A further finger rules out a tap.
        unhighlightTouchedCell();
    }
    return true;
}

void TableView::touchMovedAt(int touchId, Vec2 location) {
    ScrollView::touchMovedAt(touchId, location);
    if (m_touchedCell && isTouchMoved()) unhighlightTouchedCell();
}

// The tap is told after the scroll view has let go of the touch, so the
// delegate may reload or remove the table from its handler.
void TableView::touchEndedAt(int touchId, Vec2 location) {
    const std::vector<int>& touches = getTouches();
    if (std::find(touches.begin(), touches.end(), touchId) == touches.end()) return;
    // Decided before the base class handles the end of the touch and the highlight is dropped, as
    // both inputs may change then.
    TableViewCell* tapped = touches.size() == 1 && !isTouchMoved() ? m_touchedCell : nullptr;
    // Keeps the cell alive through the handlers, which may recycle it.
    if (tapped) tapped->retain();
    unhighlightTouchedCell();
    ScrollView::touchEndedAt(touchId, location);
    if (tapped && m_tableDelegate) {
        Vec2 inCell = tapped->convertToNodeSpace(location);
        m_tableDelegate->tableCellTouched(this, tapped, &inCell);
    }
    // Uses only the local pointer, since the handler may have destroyed the table.
    if (tapped) tapped->release();
}

void TableView::touchCancelledAt(int touchId, Vec2 location) {
    unhighlightTouchedCell();
    ScrollView::touchCancelledAt(touchId, location);
}

void TableView::onExit() {
    // Forgets the cell without telling the delegate.
    m_touchedCell = nullptr;
    ScrollView::onExit();
}

} // namespace eng
