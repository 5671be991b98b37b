#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "Classes/GUI/CellOffsets.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewDelegate.h"
#include "engine/ui/TableView.h"

namespace eng {
class TableViewCell;
}

// What the magnifying table (TableViewN) and the centre-snapping table
// (TableViewEx) share: a scroll view that is its own scroll delegate, shows
// cells from a data source for the indices in view, recycles the others,
// keeps one selected cell and snaps it into place when a drag is released.
//
// Cell offsets are the running sums of the data source's sizes from index 0
// (CellOffsets), kept between scroll passes and added again from the first
// cell whose size may have changed: a cell the table rescales, adds or
// recycles, an inserted or removed index. A data source whose sizes change
// otherwise tells the table with reloadData (or invalidateCellSizes).
//
// Every direction but horizontal lays out along y. Indices are unsigned; the
// engine's invalid index is ignored where the cell operations say so.
// Delegates may remove the table from the scene, reload it or select other
// cells from their notifications: the table stays alive to the end of the
// frame and looks its cells up again after every call out. Main thread only.
class SnappingTableView : public eng::ScrollView, public eng::ScrollViewDelegate {
public:
    using VerticalFillOrder = eng::TableView::VerticalFillOrder;

    // Scroll view initialisation; then no delegate, bottom-up, vertical, and
    // the table its own scroll delegate.
    bool initWithViewSize(eng::Size viewSize, eng::Node* container) override;
    // A new axis makes every offset new.
    void setDirection(Direction direction) override;

    VerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }
    // Reloads when it changes while cells are in use.
    void setVerticalFillOrder(VerticalFillOrder order);

    // Sets the content size from the data source's total; after a change of
    // direction (or resetOldDirection) the content goes back to its start.
    void _updateContentSize();
    void resetOldDirection() { m_oldDirection = Direction::kNone; }

    // Where cell idx starts, counted from index 0 along the axis.
    eng::Vec2 offsetFromIndexUnflipped(size_t idx);
    // Where cell idx sits in the container (its bottom-left corner); top-down
    // lists count from the content's top.
    eng::Vec2 _offsetFromIndex(size_t idx);
    // The cell under a point counted from index 0: a boundary belongs to the
    // earlier cell, a point before the start to 0, past the end to the last;
    // -1 for an empty list.
    long indexFromOffsetUnflipped(eng::Vec2 point);
    // The cell under a container point, 0 .. count - 1 (0 when empty).
    size_t _indexFromOffset(eng::Vec2 point);

    // The cell in use for idx, or null.
    eng::TableViewCell* cellAtIndex(size_t idx) const;
    eng::TableViewCell* _cellWithIndex(size_t idx) const { return cellAtIndex(idx); }
    // A recycled cell (autoreleased: attach it or lose it), or null.
    eng::TableViewCell* dequeueCell();
    // Every cell in use is recycled; the content size is asked again and the
    // view filled.
    void reloadData();
    // Makes the cell of idx anew; ignored past the list.
    virtual void updateCellAtIndex(size_t idx) = 0;
    // The data source gained idx: the cell in use there and those after it
    // move one index up, and a new cell is made for idx.
    void insertCellAtIndex(size_t idx);
    // The data source lost idx: its cell (when in use) is recycled and those
    // after it move one index down.
    void removeCellAtIndex(size_t idx);
    void _setIndexForCell(size_t idx, eng::TableViewCell* cell);
    void _addCellIfNecessary(eng::TableViewCell* cell);
    virtual void _moveCellOutOfSight(eng::TableViewCell* cell);
    // The cells in use, by ascending index.
    const std::vector<eng::TableViewCell*>& getCellsInUse() const { return m_cellsUsed; }
    size_t getFreeCellCount() const { return m_cellsFreed.size(); }
    // The owner goes: the table asks and tells nobody any more.
    virtual void forgetDataSourceAndDelegate() = 0;
    // Sizes of cells not in use changed: offsets are added again from 0.
    void invalidateCellSizes() { m_offsets.invalidateAll(); }

    // The selected cell; it may since have been recycled.
    eng::TableViewCell* getSelectedCell() const { return m_selectedCell; }
    // Selects cell and tells the delegate, even when it was selected already;
    // without a delegate no cell stays selected.
    void forceSelectCell(eng::TableViewCell* cell);
    // forceSelectCell unless cell is selected already.
    void setSelectedCell(eng::TableViewCell* cell);
    // For the cell in use at idx (nothing without one): select, then snap.
    void setSelectedCell(size_t idx, bool animated);
    // The same, telling the delegate even when the cell was selected.
    void selecteCell(size_t idx, bool animated);
    // Moves the content so that the selected cell is in place.
    virtual void adjustCellPosition(bool animated) = 0;
    void setAdjustCellPosition(bool adjust) { m_adjust = adjust; }
    bool isAdjustCellPosition() const { return m_adjust; }
    // Stored and reported only.
    void moveCellByStep(bool step) { m_moveByStep = step; }
    bool isMoveCellByStep() const { return m_moveByStep; }

    // A tap reports the cell and the point in it; a released drag selects
    // the cell under the selection centre and, with the adjust flag, snaps
    // it (a short flick moves on by one cell).
    void touchEndedAt(int touchId, eng::Vec2 location) override;

    // The scroll pass: recycles, fills and lays out the cells in view.
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* /*view*/) override {}

    // A release this far (points) from the selected cell's centre...
    static constexpr float kFlickDistance = 20.0f;
    // ...after a last drag step at least this long the other way moves the
    // selection on by one cell.
    static constexpr float kFlickStep = 3.0f;

protected:
    SnappingTableView();
    ~SnappingTableView() override;

    // The data source and the delegate, whichever kinds the table has.
    virtual eng::Size sourceCellSize(size_t idx) = 0;
    virtual eng::TableViewCell* sourceCellAtIndex(size_t idx) = 0;
    virtual size_t sourceCellCount() = 0;
    virtual eng::Size sourceTotalSize() = 0;
    virtual bool hasTableDelegate() const = 0;
    virtual void tellCellSelected(eng::TableViewCell* cell, eng::TableViewCell* old) = 0;
    virtual void tellCellTouched(eng::TableViewCell* cell, eng::Vec2* point) = 0;
    virtual void tellScrolled() = 0;
    // The content point under the centre of the selection.
    virtual eng::Vec2 selectionCentre() const = 0;
    // What the scroll pass does after the delegate heard of the scroll.
    virtual void layOutAfterScroll() {}

    bool isHorizontal() const { return getDirection() == Direction::kHorizontal; }
    bool isTopDown() const { return m_fillOrder == VerticalFillOrder::kTopDown; }
    // The length along the axis: widths horizontally, heights otherwise.
    float alongAxis(eng::Vec2 point) const { return isHorizontal() ? point.x : point.y; }
    float alongAxis(eng::Size size) const { return isHorizontal() ? size.width : size.height; }
    size_t cellCount() { return sourceCellCount(); }
    // Whether idx names a cell of a non-empty list.
    bool isCellIndex(size_t idx) { return idx < cellCount(); }
    // The indices of the cells in use, ascending: a delegate called while
    // they are walked may change the cells.
    std::vector<size_t> indicesInUse() const;
    // The common start of updateCellAtIndex: the old cell of idx recycled and
    // the data source's new one, or null when idx is ignored.
    eng::TableViewCell* takeNewCellFor(size_t idx);
    // A cell the table rescales: the offsets after it change.
    void cellSizeChanged(size_t idx) { m_offsets.invalidateFrom(idx); }
    // Keeps the table alive to the end of the frame around a call out.
    void keepAliveThisFrame();

private:
    void recycle(eng::TableViewCell* cell);
    void shiftIndices(size_t first, bool up);
    void layOutVisibleRange(size_t count);
    void tapEnded(int touchId, eng::Vec2 location);
    void dragReleased(int touchId, eng::Vec2 location);
    size_t flickedIndex(size_t idx, eng::Vec2 centre);
    eng::Vec2 tapPointInCell(eng::Vec2 containerPoint, const eng::TableViewCell* cell) const;

    VerticalFillOrder m_fillOrder = VerticalFillOrder::kBottomUp;
    // One reference held per cell in either list; the cells in use by
    // ascending index (the index set is their indices).
    std::vector<eng::TableViewCell*> m_cellsUsed;
    std::deque<eng::TableViewCell*> m_cellsFreed;
    Direction m_oldDirection = Direction::kNone;
    // Held with a reference: a recycled cell that a data source dequeues
    // and drops would otherwise leave it dangling.
    eng::TableViewCell* m_selectedCell = nullptr;
    bool m_adjust = false;
    bool m_moveByStep = false;
    CellOffsets m_offsets;
};
