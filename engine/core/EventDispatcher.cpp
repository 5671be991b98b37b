#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/core/EventCustom.h"

namespace eng {

EventDispatcher::~EventDispatcher() {
    ENG_ASSERT(m_dispatchDepth == 0, "event dispatcher destroyed while dispatching");
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    ENG_ASSERT(listener != nullptr, "null event listener");
    ENG_ASSERT(fixedPriority != 0, "fixed priority 0 is reserved for scene-graph order");
    ENG_ASSERT(!listener->isRegistered(), "event listener registered twice");
    listener->retain();
    listener->m_fixedPriority = fixedPriority;
    listener->m_registration = ++m_lastRegistration;
    Listeners& listeners = m_listeners[listener->getListenerID()];
    auto position = std::upper_bound(
        listeners.begin(), listeners.end(), fixedPriority,
        [](int priority, const EventListener* other) { return priority < other->m_fixedPriority; });
    listeners.insert(position, listener);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->isRegistered()) return;
    auto found = m_listeners.find(listener->getListenerID());
    if (found == m_listeners.end()) return;
    Listeners& listeners = found->second;
    auto position = std::find(listeners.begin(), listeners.end(), listener);
    if (position == listeners.end()) return;
    listeners.erase(position);
    if (listeners.empty()) m_listeners.erase(found);
    unregister(listener);
    releaseRetired();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto found = m_listeners.find(eventName);
    if (found == m_listeners.end()) return;
    for (EventListener* listener : found->second)
        unregister(listener);
    m_listeners.erase(found);
    releaseRetired();
}

void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(m_listeners);
    m_listeners.clear();
    for (auto& entry : all) {
        for (EventListener* listener : entry.second)
            unregister(listener);
    }
    releaseRetired();
}

// Each dispatch calls a copy of the listener list taken when it starts, so
// that handlers may change the live list; a listener in the copy is called
// only while it still holds the registration it had then.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!m_enabled || event == nullptr) return;
    auto found = m_listeners.find(listenerIdFor(*event));
    if (found == m_listeners.end()) return;
    std::vector<std::pair<EventListener*, std::uint64_t>> calls;
    calls.reserve(found->second.size());
    for (EventListener* listener : found->second) {
        calls.emplace_back(listener, listener->m_registration);
    }
    ++m_dispatchDepth;
    for (const auto& [listener, registration] : calls) {
        if (event->isStopped()) break;
        if (listener->m_registration == registration && listener->isEnabled()) {
            listener->onEvent(event);
        }
    }
    --m_dispatchDepth;
    releaseRetired();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

const EventListener::ListenerID& EventDispatcher::listenerIdFor(const Event& event) {
    switch (event.getType()) {
    case Event::Type::CUSTOM:
        return static_cast<const EventCustom&>(event).getEventName();
    }
    ENG_ASSERT(false, "event of an unknown type");
}

void EventDispatcher::unregister(EventListener* listener) {
    listener->m_registration = 0;
    listener->m_fixedPriority = 0;
    m_retired.push_back(listener);
}

void EventDispatcher::releaseRetired() {
    if (m_dispatchDepth > 0) return;
    Listeners retired;
    retired.swap(m_retired);
    for (EventListener* listener : retired)
        listener->release();
}

} // namespace eng
