/*
 * Creates cells as autoreleased nodes; whoever keeps one must retain it.
 */
#include "engine/ui/TableViewCell.h"

namespace eng {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    cell->autorelease();
    return cell;
}

} // namespace eng
