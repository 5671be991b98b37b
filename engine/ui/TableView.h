#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A scroll view that shows a list of cells from a data source, one row (or
// one column, horizontally) per index, and keeps cell nodes only for the
// indices in view: cells that leave it go to a free list for the data source
// to reuse (dequeueCell).
//
// Cell offsets are prefix sums of the data source's sizes, computed once per
// reloadData/insertCellAtIndex/removeCellAtIndex and searched by bisection,
// so a scroll costs the cells in view whatever the length of the list. Every
// direction but horizontal lays out along y; a new direction takes effect at
// the next reloadData. Vertically, index 0 sits at the
// bottom of the content (bottom-up, the default) or at its top (top-down);
// a top-down list that grows or shrinks keeps the same cells in view.
class TableView : public ScrollView {
public:
    enum class VerticalFillOrder : int { kTopDown = 0, kBottomUp = 1 };

    // An autoreleased table over `dataSource` (not retained), laid out and
    // showing the start of its content.
    static TableView* create(TableViewDataSource* dataSource, Size viewSize,
                             Node* container = nullptr);
    ~TableView() override;

    bool initWithViewSize(Size viewSize, Node* container) override;

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Also the scroll view's delegate (not retained).
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    // Reloads when it changes while cells are shown.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source for everything again and refills the view.
    void reloadData();
    // Re-makes the cell of `idx` when it is in view; other indices are ignored.
    void updateCellAtIndex(size_t idx);
    // After the data source gained index `idx`: the cells from idx on move
    // one index up and the view is refilled. Ignored past the new count.
    void insertCellAtIndex(size_t idx);
    // After the data source lost index `idx`: its cell is recycled, the ones
    // after it move one index down, and the view is refilled. Ignored past the
    // old count (the new count + 1).
    void removeCellAtIndex(size_t idx);
    // A free cell (autoreleased), or null when none is free.
    TableViewCell* dequeueCell();
    // The cell shown for `idx`, or null when it is not in view.
    TableViewCell* cellAtIndex(size_t idx) const;
    // The cells in view, by ascending index.
    const std::vector<TableViewCell*>& getCellsInUse() const { return m_cellsUsed; }
    size_t getFreeCellCount() const { return m_cellsFreed.size(); }

    // Where cell `idx` sits in the container (its bottom-left corner).
    Vec2 offsetFromIndex(size_t idx) const;
    // The index of the cell under a container point, clamped to the list;
    // kInvalidIndex for an empty list.
    size_t indexFromOffset(Vec2 offset) const;

    bool touchBeganAt(int touchId, Vec2 location) override;
    void touchMovedAt(int touchId, Vec2 location) override;
    void touchEndedAt(int touchId, Vec2 location) override;
    void touchCancelledAt(int touchId, Vec2 location) override;
    void onExit() override;

protected:
    TableView() = default;
    // Every offset change refills the view before the delegate hears of it.
    void notifyScrolled() override;

private:
    bool isHorizontal() const { return getDirection() == Direction::kHorizontal; }
    bool isTopDown() const;
    size_t cellCount() const { return m_cellsPositions.empty() ? 0 : m_cellsPositions.size() - 1; }
    void computeCellPositions();
    void updateContentSize();
    void relayout();
    void repositionCellsInUse();
    void layoutVisibleCells();
    // Distance from the start of the list (index 0's edge) of a container point.
    float alongList(Vec2 containerPoint) const;
    size_t indexContaining(float along) const;
    size_t indexEndingAt(float along) const;
    void placeCell(size_t idx, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    void moveCellOutOfSight(TableViewCell* cell);
    void shiftIndicesFrom(size_t first, bool up);
    TableViewCell* cellAtWorldPoint(Vec2 location) const;
    void unhighlightTouchedCell();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    VerticalFillOrder m_fillOrder = VerticalFillOrder::kBottomUp;
    // m_cellsPositions[i]: where cell i starts along the list; the last entry
    // is the list's length.
    std::vector<float> m_cellsPositions;
    // One reference held per cell in either list.
    std::vector<TableViewCell*> m_cellsUsed;
    std::deque<TableViewCell*> m_cellsFreed;
    Direction m_oldDirection = Direction::kNone;
    TableViewCell* m_touchedCell = nullptr;
};

} // namespace eng
