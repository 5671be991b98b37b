/*
 * Describes the centre-snapping table to scripts. All its functions come from the shared helper,
 * so a change there also reaches TableViewN.
 */
#include "Classes/GUI/TableViewEx.h"
#include "Classes/GUI/TableViewExLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/lua_mobrel_TableViewShared.h"

const eng::BindingClass& TableViewExBinding() {
    // The helper adds to a builder by reference, so a lambda, run once, gives it a named one and
    // returns the finished description.
    static const eng::BindingClass binding = [] {
        eng::ClassBinding<TableViewEx> b = mobrelPrefixedClass<TableViewEx>("TableViewEx");
        b.base("eng.ScrollView")
            .doc("A list of cells from a TableViewExLayer whose selected cell is snapped to the "
                 "centre of the view; a released drag selects the cell under the centre. Fill "
                 "orders: 0 top-down, 1 bottom-up.");
        table_view_binding::addSnappingTableFunctions<TableViewEx, TableViewExLayer>(b);
        return b.build();
    }();
    return binding;
}
