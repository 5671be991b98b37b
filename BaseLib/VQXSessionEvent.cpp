/*
 * Copies a session event, so that a listener can keep it.
 */
#include "BaseLib/VQXSessionEvent.h"

namespace VQBaseLib {

VQXEvent* VQXSessionEvent::Clone() const { return new VQXSessionEvent(*this); }

} // namespace VQBaseLib
