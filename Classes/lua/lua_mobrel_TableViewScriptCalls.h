#pragma once

namespace eng {
class TableViewCell;
}

// How the table-view layers run the script functions scripts registered
// with them (handler ids of the engine's handler registry). Each call pushes
// the function and its arguments on top of whatever the stack holds and
// leaves the stack as it found it, so a call made while a binding runs keeps
// that binding's slots; results are ignored. A failing function is logged
// with its traceback and counted as a script error. Nothing runs without a
// script engine or for an unknown handler. Main thread only.
class TableViewScriptCalls {
public:
    // fn(cell, idx): the cell to fill for idx.
    static void runCellFill(int handler, eng::TableViewCell* cell, int idx);
    // fn({name = name, cell = cell, idx = its index, oldCell = oldCell,
    // oldidx = its index}); cell and idx are left out for no cell, oldCell
    // and oldidx for no old cell.
    static void runCellEvent(int handler, const char* name, eng::TableViewCell* cell,
                             eng::TableViewCell* oldCell);
};
