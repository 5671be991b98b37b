#include "Classes/GUI/CellFill.h"

#include "Classes/lua/lua_mobrel_TableViewScriptCalls.h"
#include "engine/base/Log.h"
#include "engine/ui/TableViewCell.h"

// The node of a cell that is still in use elsewhere moves here rather than
// being added twice.
eng::TableViewCell* CellFill::withNode(eng::TableViewCell* recycled, eng::Node* node) {
    eng::TableViewCell* cell = recycled ? recycled : eng::TableViewCell::create();
    if (recycled) cell->removeAllChildrenWithCleanup(true);
    if (!node) {
        // Reported without stopping: the table needs a cell for the index.
        eng::log("Assert failed: Table view index is out of range");
        return cell;
    }
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    cell->addChild(node);
    return cell;
}

eng::TableViewCell* CellFill::byScript(eng::TableViewCell* recycled, int handler, size_t idx) {
    eng::TableViewCell* cell = recycled ? recycled : eng::TableViewCell::create();
    TableViewScriptCalls::runCellFill(handler, cell, static_cast<int>(idx));
    return cell;
}
