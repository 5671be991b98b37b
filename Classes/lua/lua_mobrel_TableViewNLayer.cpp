#include "Classes/GUI/TableViewN.h"
#include "Classes/GUI/TableViewNLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/ui/TableViewCell.h"

namespace {

using L = TableViewNLayer;
using Nodes = std::vector<eng::Node*>;
using Direction = eng::ScrollView::Direction;

constexpr auto kCreateEmpty = static_cast<L* (*)()>(&L::create);
constexpr auto kCreateWithNodes =
    static_cast<L* (*)(const Nodes&, Direction, eng::Size, int, bool)>(&L::create);
constexpr auto kInitEmpty = static_cast<bool (L::*)()>(&L::init);
constexpr auto kInitWithNodes =
    static_cast<bool (L::*)(const Nodes&, Direction, eng::Size, int, bool)>(&L::init);
constexpr auto kInitScriptCells =
    static_cast<bool (L::*)(int, int, Direction, eng::Size, int, const Nodes&)>(&L::init);
constexpr auto kInitScriptCellsOfSize =
    static_cast<bool (L::*)(int, int, Direction, eng::Size, int, const Nodes&, eng::Size)>(
        &L::init);

// Rectangles and points travel as tables.
void registScriptEventIn(L* layer, eng::Rect rect, int function) {
    layer->registScriptEvent(&rect, function);
}
void cellTouched(L* layer, TableViewN* table, eng::TableViewCell* cell, eng::Vec2 point) {
    if (cell) layer->tableCellTouched(table, cell, &point);
}
void runScrolled(L* layer) { layer->scrollViewDidScroll(layer->getTableView()); }
void zoomed(L* layer) { layer->scrollViewDidZoom(layer->getTableView()); }

} // namespace

const eng::BindingClass& TableViewNLayerBinding() {
    static const eng::BindingClass binding =
        mobrelClass<TableViewNLayer>("TableViewNLayer")
            .base("eng.Layer")
            .doc("The layer scripts use a TableViewN through (its child of tag 1). Cells come "
                 "from nodes (array mode, a cell of tag 888 each) or from a cell function "
                 "fn(cell, idx) that fills a new or recycled cell. Functions are given as "
                 "CallFunManager indices. The event function gets {name = \"select\", cell, "
                 "idx, oldCell, oldidx} (cell and idx absent when no cell is selected, oldCell "
                 "and oldidx when there was none) or {name = \"movedin\", cell, idx}; a tap "
                 "target's function gets the cell index. Directions: 0 horizontal, 1 vertical.")
            .constructor("an empty layer: setCellSize, registScriptCellCreateHandler, "
                         "setNumberOfCell, registScriptHandler, then createTableView")
            .function<kCreateEmpty, kCreateWithNodes>(
                "create", "[nodes, direction, {width, height}, event function, adjust]: empty, "
                          "or a table of one node per cell; nil when it fails")
            .function<&L::createEx>("createEx",
                                    "cell function, count, direction, {width, height}, event "
                                    "function, nodes: script cells")
            .function<&L::createEx2>("createEx2",
                                     "cell function, count, direction, {width, height}, event "
                                     "function, {width, height} of a cell: script cells")
            .function<&L::getTableview>("getTableview", "layer: its table, or nil")
            .function<&L::cellSizeForTable>("cellSizeForTable",
                                            "table, index: the size it takes in the layout")
            .function<&L::createTableView>("createTableView",
                                           "direction, {width, height}: the table; true")
            .function<&L::getTableView>("getTableView", "the table, or nil")
            .function<kInitEmpty, kInitWithNodes, kInitScriptCells, kInitScriptCellsOfSize>(
                "init", "as create, createEx and createEx2 (with nodes before the cell size)")
            .function<&L::maxCellSizeForTable>("maxCellSizeForTable", "table")
            .function<&L::normalCellSizeForTable>("normalCellSizeForTable", "table")
            .function<&L::numberOfCellsInTableView>("numberOfCellsInTableView", "table")
            .function<&L::registScriptCellCreateHandler>(
                "registScriptCellCreateHandler", "function index: fn(cell, idx) fills cells")
            .objectFunction<&registScriptEventIn>(
                "registScriptEvent",
                "{x, y, width, height} in the cell, function index: fn(idx) on a tap there")
            .function<&L::registScriptHandler>("registScriptHandler",
                                               "function index: fn(event) hears the events")
            .function<&L::resetCellArray>("resetCellArray",
                                          "nodes: new cells, the table reloaded at its start")
            .objectFunction<&runScrolled>("scrollViewDidScroll", "moves the slider")
            .objectFunction<&zoomed>("scrollViewDidZoom", "nothing")
            .function<&L::selectedCellSizeForTable>("selectedCellSizeForTable", "table")
            .function<&L::setAdjustCellPosition>("setAdjustCellPosition",
                                                 "true: a released drag snaps")
            .function<&L::setCellArray>("setCellArray", "nodes")
            .function<&L::setCellSize>("setCellSize",
                                       "{width, height} normal, {width, height} selected")
            .function<&L::setMoveCellStep>("setMoveCellStep", "a flag kept for scripts")
            .function<&L::setNumberOfCell>("setNumberOfCell", "count")
            .function<&L::setSelectCell>("setSelectCell",
                                         "index, animated: select its cell and snap")
            .function<&L::setSliderNode>(
                "setSliderNode", "track node (its child of tag 3 the piece), offset from the edge")
            .function<&L::setTableViewTouchPriority>("setTableViewTouchPriority",
                                                     "no effect: touches follow drawing order")
            .function<&L::tableCellAtIndex>("tableCellAtIndex", "table, index: a filled cell")
            .function<&L::tableCellMovedInSelected>("tableCellMovedInSelected",
                                                    "table, cell: the \"movedin\" event")
            .function<&L::tableCellSelected>("tableCellSelected",
                                             "table, cell, old cell: the \"select\" event")
            .objectFunction<&cellTouched>("tableCellTouched",
                                          "table, cell, {x, y} in the cell: a tap")
            .function<&L::totalSizeForTable>("totalSizeForTable", "table")
            .build();
    return binding;
}
