/*
 * Thin adapters between script values and the native table and layer methods, and two functions
 * that add the common entries to a class description. Tables get theirs from
 * addSnappingTableFunctions and layers from addSnappingLayerFunctions, each parameterised with its
 * partner type so that scripts see the concrete layer or table. The tap-target, tap, scroll and
 * zoom adapters also serve TableViewLayer, which is not a snapping table, so they must rely on
 * nothing but the methods they call.
 */
#pragma once

// What the bindings of the two snapping tables share: the forms scripts
// call for the touch and scroll hooks.

#include <vector>

#include "Classes/GUI/SnappingTableLayer.h"
#include "Classes/GUI/SnappingTableView.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/base/Geometry.h"
#include "engine/ui/TableViewCell.h"

namespace table_view_binding {

// Scripts serve a table from its script layer, the data source and
// delegate they can name.
template <typename Table, typename Layer> Table* createWithLayer(Layer* layer, eng::Size size) {
    // The container is left to Table::create here; createWithContainer is the three-argument form
    // under the same script name.
    return Table::create(layer, size);
}
template <typename Table, typename Layer>
Table* createWithContainer(Layer* layer, eng::Size size, eng::Node* container) {
    return Table::create(layer, size, container);
}
// The table hands back its data source as an interface, so a checked cast is needed to reach the
// layer type. A data source of another class, like none at all, gives null, which the script sees
// as nil.
template <typename Table, typename Layer> Layer* dataSourceOf(Table* table) {
    return dynamic_cast<Layer*>(table->getDataSource());
}
// Checked like the data source, and separately from it, because the two can be different objects.
template <typename Table, typename Layer> Layer* delegateOf(Table* table) {
    return dynamic_cast<Layer*>(table->getDelegate());
}
// Accepting the script's layer type here lets the compiler do the conversion to the interface the
// table expects. Setting the data source makes no call to set the delegate; a script that wants
// both sets both.
template <typename Table, typename Layer> void setDataSource(Table* table, Layer* layer) {
    table->setDataSource(layer);
}
template <typename Table, typename Layer> void setDelegate(Table* table, Layer* layer) {
    table->setDelegate(layer);
}

// The two forms of setSelectedCell: a cell, or an index and animated.
inline constexpr auto kSelectCell = static_cast<void (SnappingTableView::*)(eng::TableViewCell*)>(
    &SnappingTableView::setSelectedCell);
// Chosen by two arguments, where the cell form takes one. Being inline, these constants can sit in
// a header that several source files include.
inline constexpr auto kSelectIndex =
    static_cast<void (SnappingTableView::*)(size_t, bool)>(&SnappingTableView::setSelectedCell);

// A script's finger: an id and a point in world points.
template <typename Table> bool touchBegan(Table* table, int id, eng::Vec2 point) {
    // These four adapters let a script drive the table as a finger would: began, any number of
    // moves, then ended or cancelled, with the same id throughout. The result tells the script
    // whether the table claimed the touch.
    return table->touchBeganAt(id, point);
}
template <typename Table> void touchMoved(Table* table, int id, eng::Vec2 point) {
    table->touchMovedAt(id, point);
}
template <typename Table> void touchEnded(Table* table, int id, eng::Vec2 point) {
    table->touchEndedAt(id, point);
}
template <typename Table> void touchCancelled(Table* table, int id, eng::Vec2 point) {
    table->touchCancelledAt(id, point);
}
// The table is passed to its own scroll callback, as if it had just scrolled, so the script
// supplies no argument.
template <typename Table> void runScrollPass(Table* table) { table->scrollViewDidScroll(table); }
template <typename Table> void zoomed(Table* table) { table->scrollViewDidZoom(table); }
// For a table made with new. The null container is passed explicitly, so a script wanting its own
// container uses the three-argument create instead. The result reaches the script as success or
// failure.
template <typename Table> bool initWithSize(Table* table, eng::Size viewSize) {
    return table->initWithViewSize(viewSize, nullptr);
}

// The functions both tables give scripts, added to the class description b.
template <typename Table, typename Layer>
eng::ClassBinding<Table>& addSnappingTableFunctions(eng::ClassBinding<Table>& b) {
    using T = SnappingTableView;
    // The data source must change before the table is told: with 5 script-made cells, set the
    // count to 6 and then call insertCellAtIndex(2), or to 4 and then removeCellAtIndex(2). The
    // selection calls differ in notification: setSelectedCell stays silent for a cell already
    // selected, while forceSelectCell tells the delegate even then. The word template before each
    // function is required because the type of b depends on a template parameter.
    return b.constructor("a table not set up yet: initWithViewSize next")
        .template function<&createWithLayer<Table, Layer>, &createWithContainer<Table, Layer>>(
            "create", "layer, {width, height} [, container]: the layer serves the cells")
        .template function<&T::adjustCellPosition>("adjustCellPosition",
                                                   "animated: the selected cell into place")
        .template function<&T::cellAtIndex>("cellAtIndex", "index: the cell in use, or nil")
        .template function<&T::dequeueCell>("dequeueCell", "a recycled cell, or nil")
        .template function<&T::forceSelectCell>(
            "forceSelectCell", "cell: selected, the delegate told even when it was")
        .template objectFunction<&dataSourceOf<Table, Layer>>("getDataSource",
                                                              "the layer serving the cells, or nil")
        .template objectFunction<&delegateOf<Table, Layer>>("getDelegate",
                                                            "the layer told of events, or nil")
        .template function<&T::getSelectedCell>("getSelectedCell", "the selected cell, or nil")
        .template function<&T::getVerticalFillOrder>("getVerticalFillOrder", "0 or 1")
        .template objectFunction<&initWithSize<Table>>(
            "initWithViewSize", "{width, height}: sets up a table made with new")
        .template function<&T::insertCellAtIndex>("insertCellAtIndex",
                                                  "index, after the data source gained it")
        .template function<&T::moveCellByStep>("moveCellByStep", "a flag kept for scripts")
        .template objectFunction<&touchBegan<Table>>(
            "onTouchBegan", "id, {x, y} in world points: true when claimed")
        .template objectFunction<&touchCancelled<Table>>("onTouchCancelled", "id, {x, y}")
        .template objectFunction<&touchEnded<Table>>("onTouchEnded", "id, {x, y}")
        .template objectFunction<&touchMoved<Table>>("onTouchMoved", "id, {x, y}")
        .template function<&T::reloadData>("reloadData",
                                           "asks the data source for everything again")
        .template function<&T::removeCellAtIndex>("removeCellAtIndex",
                                                  "index, after the data source lost it")
        .template function<&T::resetOldDirection>(
            "resetOldDirection", "the next content-size update returns to the start")
        .template objectFunction<&runScrollPass<Table>>("scrollViewDidScroll",
                                                        "lays the cells in view out again")
        .template objectFunction<&zoomed<Table>>("scrollViewDidZoom", "nothing")
        .template function<&T::selecteCell>(
            "selecteCell", "index, animated: select its cell (telling the delegate), then snap")
        .template function<&T::setAdjustCellPosition>("setAdjustCellPosition",
                                                      "true: a released drag snaps")
        .template objectFunction<&setDataSource<Table, Layer>>("setDataSource", "layer")
        .template objectFunction<&setDelegate<Table, Layer>>("setDelegate", "layer")
        .template function<kSelectCell, kSelectIndex>(
            "setSelectedCell", "cell, or index, animated (then snapped); no notification when "
                               "it is selected already")
        .template function<&T::setVerticalFillOrder>("setVerticalFillOrder", "0 or 1")
        .template function<&T::updateCellAtIndex>("updateCellAtIndex", "index: its cell made anew");
}

// Rectangles and points travel as tables.
template <typename Layer> void registScriptEvent(Layer* layer, eng::Rect rect, int function) {
    // The layer's method takes a pointer, while scripts pass a table that arrives as a value. The
    // pointer refers to this parameter and is valid only until the call returns.
    layer->registScriptEvent(&rect, function);
}
template <typename Layer, typename Table>
void cellTouched(Layer* layer, Table* table, eng::TableViewCell* cell, eng::Vec2 point) {
    // A call without a cell is dropped here, before the layer sees it. The point is relative to
    // the cell, the same space as the rectangles given to registScriptEvent.
    if (cell) layer->tableCellTouched(table, cell, &point);
}
// The layer's own table is passed as the scrolled view, so a script can trigger the update with no
// argument. What follows depends on the layer: all move the slider, and TableViewLayer also runs
// its type 0 handler.
template <typename Layer> void layerScrolled(Layer* layer) {
    layer->scrollViewDidScroll(layer->getTableView());
}
// Has a visible effect for TableViewLayer, which runs its type 1 handler; the snapping layers
// describe it as doing nothing.
template <typename Layer> void layerZoomed(Layer* layer) {
    layer->scrollViewDidZoom(layer->getTableView());
}

// The functions both layers give scripts, added to the class description b;
// "function" is a CallFunManager index or a handler id as the class says.
template <typename Layer, typename Table>
eng::ClassBinding<Layer>& addSnappingLayerFunctions(eng::ClassBinding<Layer>& b) {
    using L = Layer;
    using S = SnappingTableLayer;
    using Nodes = std::vector<eng::Node*>;
    using Direction = eng::ScrollView::Direction;
    // Named through the base class, so it is found even where init overloads declared in the
    // derived layer hide the base's.
    constexpr auto initEmpty = static_cast<bool (S::*)()>(&S::init);
    // Array mode with 5 arguments: the integer is the event function and the flag turns snapping
    // on.
    constexpr auto initWithNodes =
        static_cast<bool (L::*)(const Nodes&, Direction, eng::Size, int, bool)>(&L::init);
    // Script mode with 6 arguments: the integers are, in order, the cell function, the cell count
    // and, after the view size, the event function.
    constexpr auto initScriptCells =
        static_cast<bool (L::*)(int, int, Direction, eng::Size, int, const Nodes&)>(&L::init);
    // The same list with a cell size at the end makes 7 arguments, so the four init forms have 0,
    // 5, 6 and 7. Scripts must pass the nodes here even though createEx2 has no such argument.
    constexpr auto initScriptCellsOfSize =
        static_cast<bool (L::*)(int, int, Direction, eng::Size, int, const Nodes&, eng::Size)>(
            &L::init);
    // Entries named through L are looked up in the concrete layer, which may have its own version;
    // those named through S come from SnappingTableLayer. A function added here appears in both
    // snapping layers, so both classes must provide it. setCellArray just takes new nodes by its
    // description, while resetCellArray also reloads the table at its start.
    return b.constructor("an empty layer")
        .template function<&L::createEx>("createEx",
                                         "cell function, count, direction, {width, height}, "
                                         "event function, nodes: script cells")
        .template function<&L::createEx2>("createEx2",
                                          "cell function, count, direction, {width, height}, "
                                          "event function, {width, height} of a cell")
        .template function<&L::getTableview>("getTableview", "layer: its table, or nil")
        .template function<&L::cellSizeForTable>("cellSizeForTable",
                                                 "table, index: the size it takes in the layout")
        .template function<&L::getTableView>("getTableView", "the table, or nil")
        .template function<initEmpty, initWithNodes, initScriptCells, initScriptCellsOfSize>(
            "init", "as create, createEx and createEx2 (with nodes before the cell size)")
        .template function<&L::maxCellSizeForTable>("maxCellSizeForTable", "table")
        .template function<&L::numberOfCellsInTableView>("numberOfCellsInTableView", "table")
        .template function<&L::registScriptCellCreateHandler>(
            "registScriptCellCreateHandler", "function: fn(cell, idx) fills the cells")
        .template objectFunction<&registScriptEvent<Layer>>(
            "registScriptEvent", "{x, y, width, height} in the cell, function: fn(idx) on a tap")
        .template function<&L::registScriptHandler>("registScriptHandler",
                                                    "function: fn(event) hears the events")
        .template function<&S::resetCellArray>("resetCellArray",
                                               "nodes: new cells, the table reloaded at its start")
        .template objectFunction<&layerScrolled<Layer>>("scrollViewDidScroll", "moves the slider")
        .template objectFunction<&layerZoomed<Layer>>("scrollViewDidZoom", "nothing")
        .template function<&S::setAdjustCellPosition>("setAdjustCellPosition",
                                                      "true: a released drag snaps")
        .template function<&S::setCellArray>("setCellArray", "nodes")
        .template function<&S::setMoveCellStep>("setMoveCellStep", "a flag kept for scripts")
        .template function<&S::setNumberOfCell>("setNumberOfCell", "count")
        .template function<&S::setSelectCell>("setSelectCell",
                                              "index, animated: select its cell and snap")
        .template function<&S::setSliderNode>(
            "setSliderNode", "track node (its child of tag 3 the piece), offset from the edge")
        .template function<&S::setTableViewTouchPriority>(
            "setTableViewTouchPriority", "no effect: touches follow the drawing order")
        .template function<&L::tableCellAtIndex>("tableCellAtIndex", "table, index: a filled cell")
        .template function<&L::tableCellSelected>("tableCellSelected",
                                                  "table, cell, old cell: the \"select\" event")
        .template objectFunction<&cellTouched<Layer, Table>>(
            "tableCellTouched", "table, cell, {x, y} in the cell: a tap")
        .template function<&L::totalSizeForTable>("totalSizeForTable", "table");
}

} // namespace table_view_binding
