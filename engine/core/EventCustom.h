#pragma once

#include <string>

#include "engine/core/Event.h"

namespace eng {

// An event raised by name; it reaches the custom listeners of that name.
// The user data is the sender's pointer, passed through untouched.
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName);

    const std::string& getEventName() const { return m_eventName; }
    void* getUserData() const { return m_userData; }
    void setUserData(void* userData) { m_userData = userData; }

private:
    std::string m_eventName;
    void* m_userData = nullptr;
};

} // namespace eng
