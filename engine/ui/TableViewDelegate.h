#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace eng {

class TableView;
class TableViewCell;

// What a table view tells its owner, besides the scroll view's
// notifications. Only the tap must be handled.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap ended on `cell`; `point` is where, in the cell's own space
    // (points from its bottom-left corner).
    virtual void tableCellTouched(TableView* table, TableViewCell* cell, Vec2* point) = 0;
    // A touch went down on the cell (and may become a tap).
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The touch on the cell became a drag, or ended.
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    // The cell leaves the view and goes to the free cells for reuse.
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

} // namespace eng
