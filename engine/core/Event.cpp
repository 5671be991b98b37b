#include "engine/core/Event.h"

namespace eng {

Event::~Event() = default;

} // namespace eng
