#pragma once

#include <cstddef>

#include "engine/scene/Node.h"

namespace eng {

// A node a table view lays out as one row (or column): it knows the index
// it shows. The table view sets the index when it places the cell and
// resets it when the cell is recycled; a data source fills it for the index.
class TableViewCell : public Node {
public:
    // The index of a cell that shows none (all bits set).
    static constexpr size_t kInvalidIndex = static_cast<size_t>(-1);

    static TableViewCell* create();

    size_t getIdx() const { return m_idx; }
    void setIdx(size_t idx) { m_idx = idx; }
    // Back to showing no index.
    void reset() { m_idx = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    size_t m_idx = kInvalidIndex;
};

} // namespace eng
