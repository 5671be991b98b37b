#pragma once

#include "Classes/GUI/SnappingTableOf.h"
#include "Classes/GUI/TableViewExDataSource.h"
#include "Classes/GUI/TableViewExDelegate.h"

// A table of cells that keep their size, whose selected cell is snapped to
// the centre of the view: the first cell made while none is selected (with
// the adjust flag) becomes the selected one, and releasing a drag selects
// the cell under the view's centre (a short flick moves on by one cell).
// The scroll view's own limits apply. A recycled cell shows no index.
class TableViewEx
    : public SnappingTableOf<TableViewEx, TableViewExDataSource, TableViewExDelegate> {
public:
    // Not set up until initWithViewSize (scripts' new).
    TableViewEx() = default;

    void updateCellAtIndex(size_t idx) override;
    // Moves the selected cell's centre to the view's centre (within the
    // insets), along the scrolling axis.
    void adjustCellPosition(bool animated) override;
    void _moveCellOutOfSight(eng::TableViewCell* cell) override;

protected:
    eng::Vec2 selectionCentre() const override;
};
