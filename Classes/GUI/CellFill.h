#pragma once

#include <cstddef>

namespace eng {
class Node;
class TableViewCell;
} // namespace eng

// The two ways table-view layers fill a cell: with a ready-made node, or by
// a script function.
class CellFill {
public:
    // recycled (or a new cell when null) showing node alone: a recycled cell
    // loses its children (with cleanup), the node leaves its present parent
    // (without). A missing node is reported ("Table view index is out of
    // range") and the cell is left empty; node is then null.
    static eng::TableViewCell* withNode(eng::TableViewCell* recycled, eng::Node* node);
    // recycled (or a new cell when null) handed with idx to the script
    // function handler, which fills it; the cell keeps the children it had.
    static eng::TableViewCell* byScript(eng::TableViewCell* recycled, int handler, size_t idx);
};
