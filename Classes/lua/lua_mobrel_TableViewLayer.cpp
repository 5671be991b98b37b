/*
 * Describes the layer around the engine's plain, non-snapping table view to scripts. A layer is
 * filled either from ready nodes or by a script function that fills cells on demand, and scroll,
 * zoom and tap calls go through the helpers shared with the snapping layers. Because the table
 * here is eng::TableView, the list of functions is written out instead of being taken from the
 * shared layer helper.
 */
#include "Classes/GUI/TableViewLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/lua_mobrel_TableViewShared.h"
#include "engine/ui/TableView.h"

namespace {

using L = TableViewLayer;
using Nodes = std::vector<eng::Node*>;
using Direction = eng::ScrollView::Direction;

// The three init overloads are told apart by these casts and bound under one script name. They
// take 0, 4 and 5 arguments, so a new form should keep a count of its own.
constexpr auto kInitEmpty = static_cast<bool (L::*)()>(&L::init);
// Array mode: the number of cells is not an argument because it follows from the nodes. The two
// sizes have the same type, so their order matters: the view first, then one cell.
constexpr auto kInitWithNodes =
    static_cast<bool (L::*)(const Nodes&, Direction, eng::Size, eng::Size)>(&L::init);
// Script mode: the first integer is the cell function and the last is the cell count, as in (57,
// 1, {300, 400}, {300, 80}, 20) for twenty cells in a vertical list. Unlike createEx, which takes
// a CallFunManager index, this form takes the handler id itself, so an index must go through
// CallFunManager:getFunction first.
constexpr auto kInitScriptCells =
    static_cast<bool (L::*)(int, Direction, eng::Size, eng::Size, int)>(&L::init);

} // namespace

const eng::BindingClass& TableViewLayerBinding() {
    using namespace table_view_binding;
    // Two script names differ only in the case of one letter: getTableview takes a layer as its
    // argument, while getTableView is called on the layer. The objectFunction entries are free
    // functions whose first parameter is the object the script calls on, so their argument
    // descriptions leave it out.
    static const eng::BindingClass binding =
        mobrelClass<TableViewLayer>("TableViewLayer")
            .base("eng.Layer")
            .doc("The engine's table view (cells of one size) for scripts, its child of tag 1. "
                 "Cells come from nodes (array mode) or from a cell function fn(cell, idx) that "
                 "fills a new or recycled cell. createEx takes a CallFunManager index; the "
                 "other functions take handler ids (CallFunManager:getFunction). Event types: 0 "
                 "scrolled, 1 zoomed; their functions get the type. A tap target's function "
                 "gets the cell index. Directions: 0 horizontal, 1 vertical.")
            .constructor("an empty layer")
            .function<&L::create>("create", "nodes, direction, {width, height} of the view, "
                                            "{width, height} of a cell; nil when it fails")
            .function<&L::createEx>("createEx",
                                    "cell function, direction, {width, height} of the view, "
                                    "{width, height} of a cell, count; nil when it fails")
            .function<&L::getTableview>("getTableview", "layer: its table, or nil")
            .function<&L::cellSizeForTable>("cellSizeForTable", "table: the one cell size")
            .function<&L::getScriptHandler>("getScriptHandler", "event type: its handler, or 0")
            .function<&L::getTableView>("getTableView", "the table, or nil")
            .function<kInitEmpty, kInitWithNodes, kInitScriptCells>("init",
                                                                    "as create and createEx")
            .function<&L::numberOfCellsInTableView>("numberOfCellsInTableView", "table")
            .function<&L::registCreateCellScript>("registCreateCellScript",
                                                  "handler: fn(cell, idx) fills the cells")
            .objectFunction<&registScriptEvent<L>>(
                "registScriptEvent", "{x, y, width, height} in the cell, handler: fn(idx)")
            .function<&L::registerEventScriptHandler>("registerEventScriptHandler",
                                                      "handler, event type: fn(type)")
            .objectFunction<&layerScrolled<L>>("scrollViewDidScroll",
                                               "moves the slider and runs the type 0 handler")
            .objectFunction<&layerZoomed<L>>("scrollViewDidZoom", "runs the type 1 handler")
            .function<&L::setCellArray>("setCellArray", "nodes; the count follows")
            .function<&L::setCellSize>("setCellSize", "{width, height}")
            .function<&L::setNumberOfCell>("setNumberOfCell", "count")
            .function<&L::setSliderNode>(
                "setSliderNode", "track node (its child of tag 3 the piece), offset from the edge")
            .function<&L::setTableViewTouchPriority>("setTableViewTouchPriority",
                                                     "no effect: touches follow the drawing order")
            .function<&L::tableCellAtIndex>("tableCellAtIndex", "table, index: a filled cell")
            .objectFunction<&cellTouched<L, eng::TableView>>(
                "tableCellTouched", "table, cell, {x, y} in the cell: a tap")
            .function<&L::unregisterAllScriptHandler>("unregisterAllScriptHandler",
                                                      "forgets the handlers of types 0 to 8")
            .function<&L::unregisterEventScriptHandler>("unregisterEventScriptHandler",
                                                        "event type: forgets its handler")
            .build();
    return binding;
}
