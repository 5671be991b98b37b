/*
 * Describes to scripts the layer that feeds a TableViewN. Beyond the shared layer functions it
 * offers a pair of cell sizes, normal and selected, and a way to start with an empty layer and
 * make the table later with createTableView.
 */
#include "Classes/GUI/TableViewN.h"
#include "Classes/GUI/TableViewNLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/lua_mobrel_TableViewShared.h"

namespace {

using L = TableViewNLayer;

// The empty form takes no arguments and the array form five, which keeps the two apart under the
// one script name.
constexpr auto kCreateEmpty = static_cast<L* (*)()>(&L::create);
// The integer is the event function's CallFunManager index, and the final flag turns snapping on
// after a released drag.
constexpr auto kCreateWithNodes =
    static_cast<L* (*)(const std::vector<eng::Node*>&, eng::ScrollView::Direction, eng::Size, int,
                       bool)>(&L::create);

} // namespace

const eng::BindingClass& TableViewNLayerBinding() {
    static const eng::BindingClass binding = [] {
        eng::ClassBinding<TableViewNLayer> b = mobrelClass<TableViewNLayer>("TableViewNLayer");
        // Functions are indices throughout this class, also in init and the regist functions,
        // where TableViewExLayer wants handler ids. Code moved from one layer to the other has to
        // convert those numbers.
        b.base("eng.Layer")
            .doc(
                "The layer scripts use a TableViewN through (its child of tag 1). Cells come from "
                "nodes (array mode, a cell of tag 888 each) or from a cell function fn(cell, idx) "
                "that fills a new or recycled cell, made at the selected size. Functions are given "
                "as CallFunManager indices. The event function gets {name = \"select\", cell, idx, "
                "oldCell, oldidx} (cell and idx absent when no cell is selected, oldCell and "
                "oldidx "
                "when there was none) or {name = \"movedin\", cell, idx}; a tap target's function "
                "gets the cell index. Directions: 0 horizontal, 1 vertical. An empty layer (new, "
                "create()) is set up with setCellSize, registScriptCellCreateHandler, "
                "setNumberOfCell, registScriptHandler and createTableView.");
        // In the stepwise set-up, createTableView comes last because the table takes its cell
        // sizes, count and cells from the layer. The two sizes of setCellSize have the same type,
        // so swapping normal and selected goes unnoticed by the types.
        table_view_binding::addSnappingLayerFunctions<TableViewNLayer, TableViewN>(b)
            .function<kCreateEmpty, kCreateWithNodes>(
                "create", "[nodes, direction, {width, height}, event function, adjust]: empty, "
                          "or one node per cell; nil when it fails")
            .function<&L::createTableView>("createTableView",
                                           "direction, {width, height}: the table; true")
            .function<&L::normalCellSizeForTable>("normalCellSizeForTable", "table")
            .function<&L::selectedCellSizeForTable>("selectedCellSizeForTable", "table")
            .function<&L::setCellSize>("setCellSize",
                                       "{width, height} normal, {width, height} selected")
            .function<&L::tableCellMovedInSelected>("tableCellMovedInSelected",
                                                    "table, cell: the \"movedin\" event");
        return b.build();
    }();
    return binding;
}
