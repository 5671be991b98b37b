/*
 * Makes the base heap copy of an event.
 */
#include "BaseLib/VQXEvent.h"

namespace VQBaseLib {

VQXEvent* VQXEvent::Clone() const { return new VQXEvent(m_type); }

} // namespace VQBaseLib
