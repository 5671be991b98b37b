/*
 * Builds a touch event around borrowed touch pointers, all in one phase.
 */
#include "engine/core/EventTouch.h"

#include <utility>

namespace eng {

EventTouch::EventTouch(EventCode code, std::vector<Touch*> touches)
    : Event(Type::TOUCH), m_code(code), m_touches(std::move(touches)) {}

} // namespace eng
