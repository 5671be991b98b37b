/*
 * Passes an event on to the owned wrapper, which makes the actual call.
 */
#include "BaseLib/Delegate.h"

namespace VQBaseLib {

void Delegate::handle(NetEventDispatcher& sender, VQXEvent& event) {
    if (m_wrapper) m_wrapper->handle(sender, event);
}

} // namespace VQBaseLib
