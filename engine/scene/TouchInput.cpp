#include "engine/scene/TouchInput.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/Touch.h"

namespace eng {

TouchInput::~TouchInput() {
    for (auto& entry : m_down)
        entry.second->release();
}

void TouchInput::handle(EventTouch::EventCode code, const std::vector<Point>& points) {
    if (code == EventTouch::EventCode::BEGAN) {
        dispatch(code, begin(points));
        return;
    }
    std::vector<Touch*> touches = update(points);
    if (code == EventTouch::EventCode::MOVED) {
        dispatch(code, touches);
        return;
    }
    // Out of the table before the dispatch: a handler that feeds input again
    // sees the touches gone.
    for (Touch* touch : touches)
        m_down.erase(touch->getID());
    dispatch(code, touches);
    release(touches);
}

std::vector<Touch*> TouchInput::begin(const std::vector<Point>& points) {
    // Their end was lost: the claimants hear of a cancel where they last were.
    std::vector<Touch*> stale;
    for (const Point& point : points) {
        auto found = m_down.find(point.id);
        if (found == m_down.end()) continue;
        stale.push_back(found->second);
        m_down.erase(found);
    }
    dispatch(EventTouch::EventCode::CANCELLED, stale);
    release(stale);
    std::vector<Touch*> touches;
    for (const Point& point : points) {
        // Only the first of one id given twice in a batch counts.
        if (m_down.count(point.id)) continue;
        Touch* touch = Touch::create(point.id, point.location);
        touch->retain();
        m_down[point.id] = touch;
        touches.push_back(touch);
    }
    return touches;
}

std::vector<Touch*> TouchInput::update(const std::vector<Point>& points) {
    std::vector<Touch*> touches;
    for (const Point& point : points) {
        auto found = m_down.find(point.id);
        if (found == m_down.end()) continue;
        found->second->moveTo(point.location);
        touches.push_back(found->second);
    }
    return touches;
}

void TouchInput::dispatch(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Kept alive through handlers that may cancel or end them meanwhile.
    for (Touch* touch : touches)
        touch->retain();
    EventTouch event(code, touches);
    m_dispatcher->dispatchEvent(&event);
    release(touches);
}

void TouchInput::release(const std::vector<Touch*>& touches) {
    for (Touch* touch : touches)
        touch->release();
}

} // namespace eng
