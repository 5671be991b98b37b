/*
 * Builds a key event with its key and direction fixed at construction.
 */
#include "engine/core/EventKeyboard.h"

namespace eng {

EventKeyboard::EventKeyboard(KeyCode keyCode, bool isPressed)
    : Event(Type::KEYBOARD), m_keyCode(keyCode), m_isPressed(isPressed) {}

} // namespace eng
