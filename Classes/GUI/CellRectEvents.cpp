#include "Classes/GUI/CellRectEvents.h"

#include "Classes/CallLuaFun.h"

int CellRectEvents::handlerAt(eng::Vec2 point) const {
    for (const TableViewScriptEvent& event : m_events)
        if (event.rect.containsPoint(point)) return event.handler;
    return 0;
}

void CellRectEvents::clear() {
    // Taken first: releasing a function may run the garbage collector.
    std::vector<TableViewScriptEvent> events;
    events.swap(m_events);
    for (const TableViewScriptEvent& event : events)
        if (event.handler > 0) ReleaseLuaHandler(event.handler);
}
