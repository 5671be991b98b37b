#pragma once

#include "engine/core/Event.h"

namespace eng {

// A key of the device went down or up: the hardware (or on-screen) back and
// menu keys are the ones a game sees.
class EventKeyboard : public Event {
public:
    enum class KeyCode { KEY_NONE, KEY_BACK, KEY_MENU };

    EventKeyboard(KeyCode keyCode, bool isPressed);

    KeyCode getKeyCode() const { return m_keyCode; }
    bool isPressed() const { return m_isPressed; }

private:
    KeyCode m_keyCode;
    bool m_isPressed;
};

} // namespace eng
