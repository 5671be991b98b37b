/*
 * Routes a key event to one of two optional callbacks, depending on whether the key went down or
 * up.
 */
#include "engine/core/EventListenerKeyboard.h"

namespace eng {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard::EventListenerKeyboard() : EventListener(kListenerID) {}

void EventListenerKeyboard::onEvent(Event* event) {
    auto* keyEvent = static_cast<EventKeyboard*>(event);
    const auto& callback = keyEvent->isPressed() ? onKeyPressed : onKeyReleased;
    // Calling an empty std::function would throw, hence the test.
    if (callback) callback(keyEvent->getKeyCode(), event);
}

} // namespace eng
