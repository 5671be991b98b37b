#pragma once

#include <functional>

#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListener.h"

namespace eng {

// Hears the device's keys; either callback may be left empty.
class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* kListenerID = "__eng_keyboard";

    // A new autoreleased listener with no callbacks.
    static EventListenerKeyboard* create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

protected:
    void onEvent(Event* event) override;

private:
    EventListenerKeyboard();
};

} // namespace eng
