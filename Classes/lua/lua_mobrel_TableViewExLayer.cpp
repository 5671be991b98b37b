/*
 * Describes the script layer that owns and feeds a TableViewEx. The shared helper adds most
 * functions, and the array-mode factory is added here because its counterpart in TableViewNLayer
 * has an extra empty form.
 */
#include "Classes/GUI/TableViewEx.h"
#include "Classes/GUI/TableViewExLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/lua_mobrel_TableViewShared.h"

const eng::BindingClass& TableViewExLayerBinding() {
    static const eng::BindingClass binding = [] {
        eng::ClassBinding<TableViewExLayer> b = mobrelClass<TableViewExLayer>("TableViewExLayer");
        b.base("eng.Layer")
            .doc(
                "The layer scripts use a TableViewEx through (its child of tag 1), whose selected "
                "cell is snapped to the centre of the view. Cells come from nodes (array mode, a "
                "cell of tag 888 each) or from a cell function fn(cell, idx) that fills a new or "
                "recycled cell of the cell size. The create functions take CallFunManager indices; "
                "init and the regist functions take handler ids (CallFunManager:getFunction). The "
                "event function gets {name = \"select\", cell, idx, oldCell, oldidx} (cell and idx "
                "absent when no cell is selected, oldCell and oldidx when there was none); a tap "
                "target's function gets the cell index. Directions: 0 horizontal, 1 vertical.");
        // The number a script passes for a function depends on the call. If setFunction returned
        // index 1 and getFunction(1) returns 57, create and createEx take 1, while init and
        // registScriptHandler take 57. The parameters are plain integers, so the types do not
        // catch a mix-up.
        table_view_binding::addSnappingLayerFunctions<TableViewExLayer, TableViewEx>(b)
            .function<&TableViewExLayer::create>(
                "create", "nodes, direction, {width, height}, event function, adjust: one node "
                          "per cell; nil when it fails");
        return b.build();
    }();
    return binding;
}
