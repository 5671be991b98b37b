#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EventListenerCustom.h"

namespace eng {

class Event;

// Delivers events synchronously to the registered listeners of their id, in
// ascending fixed priority, equal priorities in registration order. Main
// thread only. The dispatcher retains each listener while it is registered.
//
// Handlers may add and remove listeners, themselves included, and dispatch
// other events: a listener removed during a dispatch is not called by it any
// more; a listener added during a dispatch is first called by the next
// dispatch that starts.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers a listener that is not registered yet. fixedPriority must not
    // be 0, which stands for scene-graph order.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers a new custom listener for `eventName` with fixed priority 1
    // and returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);
    // Unregisters and releases the listener; no effect when not registered here.
    void removeEventListener(EventListener* listener);
    // Removes every custom listener of the event name.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Calls the enabled listeners of the event until one stops its
    // propagation. Does nothing while the dispatcher is disabled.
    void dispatchEvent(Event* event);
    // Dispatches an EventCustom named `eventName` carrying `userData`.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // A disabled dispatcher keeps its listeners but dispatches nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    using Listeners = std::vector<EventListener*>;

    static const EventListener::ListenerID& listenerIdFor(const Event& event);
    void unregister(EventListener* listener);
    void releaseRetired();

    std::unordered_map<EventListener::ListenerID, Listeners> m_listeners;
    std::uint64_t m_lastRegistration = 0;
    int m_dispatchDepth = 0;
    // Listeners removed during a dispatch: a dispatch under way may still
    // hold them, so their release waits until the outermost one ends.
    Listeners m_retired;
    bool m_enabled = true;
};

} // namespace eng
