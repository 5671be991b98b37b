/*
 * Wraps a callback as a listener whose id is the event name itself.
 */
#include "engine/core/EventListenerCustom.h"

#include <utility>

#include "engine/base/Assert.h"
#include "engine/core/EventCustom.h"

namespace eng {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    ENG_ASSERT(callback != nullptr, "custom event listener without a callback");
    auto* listener = new EventListenerCustom(eventName, std::move(callback));
    listener->autorelease();
    return listener;
}

EventListenerCustom::EventListenerCustom(const std::string& eventName, Callback callback)
    : EventListener(eventName), m_callback(std::move(callback)) {}

// The cast relies on the name not being one of the engine's own ids, under which events of other
// types are delivered.
void EventListenerCustom::onEvent(Event* event) { m_callback(static_cast<EventCustom*>(event)); }

} // namespace eng
