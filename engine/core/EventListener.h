#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace eng {

class Event;
class Node;

// Base of the listeners that EventDispatcher calls. The listener id names the
// events it wants (for a custom listener, the event name). A listener belongs
// to at most one dispatcher at a time, which retains it while registered.
class EventListener : public Ref {
public:
    using ListenerID = std::string;

    const ListenerID& getListenerID() const { return m_listenerID; }
    // A disabled listener stays registered but receives nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // The priority it was registered with; lower runs first. 0 when it is
    // not registered with a fixed priority.
    int getFixedPriority() const { return m_fixedPriority; }
    bool isRegistered() const { return m_registration != 0; }
    // The node whose drawing order places the listener (registered with
    // scene-graph priority), else null.
    Node* getAssociatedNode() const { return m_node; }

protected:
    explicit EventListener(ListenerID listenerID);

    // Hands the event to the listener's callback.
    virtual void onEvent(Event* event) = 0;

private:
    friend class EventDispatcher;

    ListenerID m_listenerID;
    bool m_enabled = true;
    int m_fixedPriority = 0;
    Node* m_node = nullptr;
    // Set by the dispatcher for each registration, 0 while unregistered: a
    // dispatch under way tells a removed and re-added listener by it.
    std::uint64_t m_registration = 0;
};

} // namespace eng
