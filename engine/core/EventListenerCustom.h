#pragma once

#include <functional>
#include <string>

#include "engine/core/EventListener.h"

namespace eng {

class EventCustom;

// Listens to the custom events of one name. Names starting with "__eng_" are
// the engine's own listener ids (touches, keys): a custom event must not use them.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    // A new autoreleased listener for the events named `eventName`; the
    // callback must not be empty.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);

protected:
    void onEvent(Event* event) override;

private:
    EventListenerCustom(const std::string& eventName, Callback callback);

    Callback m_callback;
};

} // namespace eng
