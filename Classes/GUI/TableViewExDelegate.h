#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace eng {
class TableViewCell;
}
class TableViewEx;

// What a centre-snapping table tells its owner besides the scroll notifications.
class TableViewExDelegate : public eng::ScrollViewDelegate {
public:
    // A tap ended on cell; point is where in the cell (whole points).
    virtual void tableCellTouched(TableViewEx* table, eng::TableViewCell* cell,
                                  eng::Vec2* point) = 0;
    // The selected cell changed; either may be null.
    virtual void tableCellSelected(TableViewEx* table, eng::TableViewCell* cell,
                                   eng::TableViewCell* oldCell) = 0;
};
