/*
 * Builds a custom event, taking over the name it is given.
 */
#include "engine/core/EventCustom.h"

#include <utility>

namespace eng {

EventCustom::EventCustom(std::string eventName)
    : Event(Type::CUSTOM), m_eventName(std::move(eventName)) {}

} // namespace eng
