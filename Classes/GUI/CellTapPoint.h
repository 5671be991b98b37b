#pragma once

#include "engine/base/Geometry.h"

// Where a tap falls inside a table cell, as the table-view layers report it
// to their tap targets: the whole points of the container point, each the
// remainder by the whole points of the cell's content size (with the sign
// of the point). A cell dimension under one point has no remainder; there
// the whole points of `inCell` (the tap in the cell's own space) stand in.
class CellTapPoint {
public:
    static eng::Vec2 of(eng::Vec2 containerPoint, eng::Size content, eng::Vec2 inCell);
};
