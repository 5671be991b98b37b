#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/EventTouch.h"

namespace eng {

class EventDispatcher;
class Touch;

// The touches that are down, by id, fed from the platform's input already in
// design points. Each change is dispatched as an EventTouch. A BEGAN for an
// id that is still down cancels the old touch first; a move, end or cancel of
// an id that is not down is dropped (its BEGAN was lost, or it ended twice).
class TouchInput {
public:
    struct Point {
        int id;
        Vec2 location;
    };

    explicit TouchInput(EventDispatcher* dispatcher) : m_dispatcher(dispatcher) {}
    ~TouchInput();
    TouchInput(const TouchInput&) = delete;
    TouchInput& operator=(const TouchInput&) = delete;

    void handle(EventTouch::EventCode code, const std::vector<Point>& points);

private:
    std::vector<Touch*> begin(const std::vector<Point>& points);
    // The touches of the points that are down, moved to their new locations.
    std::vector<Touch*> update(const std::vector<Point>& points);
    void dispatch(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    void release(const std::vector<Touch*>& touches);

    EventDispatcher* m_dispatcher;
    std::map<int, Touch*> m_down;
};

} // namespace eng
