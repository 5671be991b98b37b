#include "Classes/GUI/TableViewN.h"
#include "Classes/GUI/TableViewNLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "engine/ui/TableViewCell.h"

namespace {

// Scripts serve a table from a TableViewNLayer, the data source and delegate
// they can name.
TableViewN* createWithLayer(TableViewNLayer* source, eng::Size viewSize) {
    return TableViewN::create(source, viewSize);
}
TableViewN* createWithContainer(TableViewNLayer* source, eng::Size viewSize, eng::Node* container) {
    return TableViewN::create(source, viewSize, container);
}
TableViewNLayer* dataSourceOf(TableViewN* table) {
    return dynamic_cast<TableViewNLayer*>(table->getDataSource());
}
TableViewNLayer* delegateOf(TableViewN* table) {
    return dynamic_cast<TableViewNLayer*>(table->getDelegate());
}
void setLayerAsDataSource(TableViewN* table, TableViewNLayer* layer) {
    table->setDataSource(layer);
}
void setLayerAsDelegate(TableViewN* table, TableViewNLayer* layer) { table->setDelegate(layer); }
bool initWithSize(TableViewN* table, eng::Size viewSize) {
    return table->initWithViewSize(viewSize, nullptr);
}

// A script's finger: an id and a point in world points.
bool touchBegan(TableViewN* table, int id, eng::Vec2 point) {
    return table->touchBeganAt(id, point);
}
void touchMoved(TableViewN* table, int id, eng::Vec2 point) { table->touchMovedAt(id, point); }
void touchEnded(TableViewN* table, int id, eng::Vec2 point) { table->touchEndedAt(id, point); }
void touchCancelled(TableViewN* table, int id, eng::Vec2 point) {
    table->touchCancelledAt(id, point);
}
void runScrollPass(TableViewN* table) { table->scrollViewDidScroll(table); }
void zoomed(TableViewN* table) { table->scrollViewDidZoom(table); }

constexpr auto kSelectCell = static_cast<void (SnappingTableView::*)(eng::TableViewCell*)>(
    &SnappingTableView::setSelectedCell);
constexpr auto kSelectIndex =
    static_cast<void (SnappingTableView::*)(size_t, bool)>(&SnappingTableView::setSelectedCell);

} // namespace

const eng::BindingClass& TableViewNBinding() {
    using T = TableViewN;
    static const eng::BindingClass binding =
        mobrelClass<TableViewN>("TableViewN")
            .scriptType("eng.TableViewN")
            .base("eng.ScrollView")
            .doc("A list of cells from a TableViewNLayer; the cells grow between a normal and a "
                 "selected size as they near the selection window at the start of the view, "
                 "and a released drag selects (and with adjusting snaps) the cell under it. "
                 "Fill orders: 0 top-down, 1 bottom-up.")
            .constructor("a table not set up yet: initWithViewSize next")
            .function<&createWithLayer, &createWithContainer>(
                "create", "layer, {width, height} [, container]: the layer serves the cells")
            .function<&T::adjustCellPosition>("adjustCellPosition",
                                              "animated: the selected cell to the window")
            .function<&T::cellAtIndex>("cellAtIndex", "index: the cell in use, or nil")
            .function<&T::dequeueCell>("dequeueCell", "a recycled cell, or nil")
            .function<&T::forceSelectCell>("forceSelectCell",
                                           "cell: selected, the delegate told even when it was")
            .objectFunction<&dataSourceOf>("getDataSource", "the layer serving the cells, or nil")
            .objectFunction<&delegateOf>("getDelegate", "the layer told of events, or nil")
            .function<&T::getSelectIndex>("getSelectIndex",
                                          "the index selected when its cell is made; -1 none")
            .function<&T::getSelectedCell>("getSelectedCell", "the selected cell, or nil")
            .function<&T::getSelectedRect>("getSelectedRect",
                                           "{x, y, width, height}: the selection window")
            .function<&T::getVerticalFillOrder>("getVerticalFillOrder", "0 or 1")
            .objectFunction<&initWithSize>("initWithViewSize",
                                           "{width, height}: sets up a table made with new")
            .function<&T::insertCellAtIndex>("insertCellAtIndex",
                                             "index, after the data source gained it")
            .function<&T::moveCellByStep>("moveCellByStep", "a flag kept for scripts")
            .objectFunction<&touchBegan>("onTouchBegan",
                                         "id, {x, y} in world points: true when claimed")
            .objectFunction<&touchCancelled>("onTouchCancelled", "id, {x, y}")
            .objectFunction<&touchEnded>("onTouchEnded", "id, {x, y}")
            .objectFunction<&touchMoved>("onTouchMoved", "id, {x, y}")
            .function<&T::reloadData>("reloadData", "asks the data source for everything again")
            .function<&T::removeCellAtIndex>("removeCellAtIndex",
                                             "index, after the data source lost it")
            .function<&T::resetOldDirection>("resetOldDirection",
                                             "the next content-size update returns to the start")
            .objectFunction<&runScrollPass>("scrollViewDidScroll",
                                            "lays the cells in view out again")
            .objectFunction<&zoomed>("scrollViewDidZoom", "nothing")
            .function<&T::selecteCell>(
                "selecteCell", "index, animated: select its cell (telling the delegate) and snap")
            .function<&T::setAdjustCellPosition>("setAdjustCellPosition",
                                                 "true: a released drag snaps")
            .function<&T::setContentSize>("setContentSize", "{width, height} of the content")
            .objectFunction<&setLayerAsDataSource>("setDataSource", "layer")
            .objectFunction<&setLayerAsDelegate>("setDelegate", "layer")
            .function<&T::setSelectIndex>("setSelectIndex",
                                          "index; the window moves to its normal place")
            .function<kSelectCell, kSelectIndex>(
                "setSelectedCell", "cell, or index, animated (then snapped); no notification "
                                   "when it is selected already")
            .function<&T::setSelectedRect>("setSelectedRect", "{x, y, width, height}")
            .function<&T::setVerticalFillOrder>("setVerticalFillOrder", "0 or 1")
            .function<&T::updateCellAtIndex>("updateCellAtIndex", "index: its cell made anew")
            .build();
    return binding;
}
