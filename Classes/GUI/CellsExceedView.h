#pragma once

#include "engine/base/Geometry.h"

// Whether count cells of one size are longer than the view along the axis
// (widths horizontally, heights otherwise): what decides that a table-view
// layer's list drags.
inline bool cellsExceedView(int count, eng::Size cell, eng::Size view, bool horizontal) {
    float length = static_cast<float>(count) * (horizontal ? cell.width : cell.height);
    return length > (horizontal ? view.width : view.height);
}
