#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace eng {
class TableViewCell;
}
class TableViewN;

// What a magnifying table tells its owner besides the scroll notifications.
class TableViewNDelegate : public eng::ScrollViewDelegate {
public:
    // A tap ended on cell; point is where in the cell (whole points).
    virtual void tableCellTouched(TableViewN* table, eng::TableViewCell* cell,
                                  eng::Vec2* point) = 0;
    // The selected cell changed; either may be null.
    virtual void tableCellSelected(TableViewN* table, eng::TableViewCell* cell,
                                   eng::TableViewCell* oldCell) = 0;
    // cell started growing from its normal size on entering the selection.
    virtual void tableCellMovedInSelected(TableViewN* table, eng::TableViewCell* cell) = 0;
};
