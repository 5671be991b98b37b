/*
 * Passes each touch of an event to the callback for its phase and returns the answer to a BEGAN
 * through the event's claimed flag, which the dispatcher reads right after the call.
 */
#include "engine/core/EventListenerTouchOneByOne.h"

#include "engine/core/EventTouch.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : EventListener(kListenerID) {}

void EventListenerTouchOneByOne::onEvent(Event* event) {
    auto* touchEvent = static_cast<EventTouch*>(event);
    for (Touch* touch : touchEvent->getTouches()) {
        switch (touchEvent->getEventCode()) {
        case EventTouch::EventCode::BEGAN:
            // The flag holds a single answer, so this relies on one touch per event. Without
            // onTouchBegan it becomes false.
            touchEvent->m_claimed = onTouchBegan && onTouchBegan(touch, event);
            break;
        case EventTouch::EventCode::MOVED:
            if (onTouchMoved) onTouchMoved(touch, event);
            break;
        case EventTouch::EventCode::ENDED:
            if (onTouchEnded) onTouchEnded(touch, event);
            break;
        case EventTouch::EventCode::CANCELLED:
            if (onTouchCancelled) onTouchCancelled(touch, event);
            break;
        }
    }
}

} // namespace eng
