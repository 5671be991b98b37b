#pragma once

namespace eng {

// Base of the events that EventDispatcher delivers. Events are built by the
// sender (usually on its stack) and live only for the dispatch.
class Event {
public:
    enum class Type {
        CUSTOM,
        TOUCH,
        KEYBOARD,
    };

    virtual ~Event();

    Type getType() const { return m_type; }
    // Listeners after the current one do not receive this event.
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

protected:
    explicit Event(Type type) : m_type(type) {}

private:
    Type m_type;
    bool m_stopped = false;
};

} // namespace eng
