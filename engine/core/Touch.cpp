/*
 * Creates touches with all three locations equal, so the delta starts at zero.
 */
#include "engine/core/Touch.h"

namespace eng {

Touch* Touch::create(int id, Vec2 location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

Touch::Touch(int id, Vec2 location)
    : m_id(id), m_location(location), m_previousLocation(location), m_startLocation(location) {}

void Touch::moveTo(Vec2 location) {
    // Saved before the overwrite, which would otherwise lose it.
    m_previousLocation = m_location;
    m_location = location;
}

} // namespace eng
