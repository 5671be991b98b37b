#pragma once

#include <vector>

#include "engine/base/Geometry.h"

// A tap target inside a cell: a rectangle in cell coordinates and the script
// function a tap inside it runs.
struct TableViewScriptEvent {
    eng::Rect rect;
    int handler = 0;
};

// The tap targets a table-view layer's script registered, in registration
// order. The functions are released when the targets are cleared.
class CellRectEvents {
public:
    CellRectEvents() = default;
    ~CellRectEvents() { clear(); }
    CellRectEvents(const CellRectEvents&) = delete;
    CellRectEvents& operator=(const CellRectEvents&) = delete;

    void add(eng::Rect rect, int handler) { m_events.push_back({rect, handler}); }
    // The handler of the first target containing point, 0 when none does.
    int handlerAt(eng::Vec2 point) const;
    // Releases every target's function and forgets the targets.
    void clear();
    const std::vector<TableViewScriptEvent>& events() const { return m_events; }

private:
    std::vector<TableViewScriptEvent> m_events;
};
