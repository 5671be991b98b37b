/*
 * Describes to scripts the table whose cells grow as they near a selection window. It starts from
 * the functions shared with TableViewEx and adds those for the window, the selected index and the
 * content size.
 */
#include "Classes/GUI/TableViewN.h"
#include "Classes/GUI/TableViewNLayer.h"
#include "Classes/lua/MobrelBindings.h"
#include "Classes/lua/lua_mobrel_TableViewShared.h"

const eng::BindingClass& TableViewNBinding() {
    using T = TableViewN;
    static const eng::BindingClass binding = [] {
        // The builder is changed in place: the results of the chains below are dropped, and
        // build() on this same object still sees every function they added.
        eng::ClassBinding<TableViewN> b = mobrelPrefixedClass<TableViewN>("TableViewN");
        b.base("eng.ScrollView")
            .doc("A list of cells from a TableViewNLayer; the cells grow between a normal and a "
                 "selected size as they near the selection window at the start of the view, "
                 "and a released drag selects (and with adjusting snaps) the cell under the "
                 "window's centre. Fill orders: 0 top-down, 1 bottom-up.");
        // Going by the descriptions, setSelectIndex moves the window back to its normal place, so
        // a script that wants a window of its own should call setSelectedRect after it.
        table_view_binding::addSnappingTableFunctions<TableViewN, TableViewNLayer>(b)
            .function<&T::getSelectIndex>("getSelectIndex",
                                          "the index selected when its cell is made; -1 none")
            .function<&T::getSelectedRect>("getSelectedRect",
                                           "{x, y, width, height}: the selection window")
            .function<&T::setContentSize>("setContentSize", "{width, height} of the content")
            .function<&T::setSelectIndex>("setSelectIndex",
                                          "index; the window moves to its normal place")
            .function<&T::setSelectedRect>("setSelectedRect", "{x, y, width, height}");
        return b.build();
    }();
    return binding;
}
