/*
 * Fixes the type to disconnect, with error code 0.
 */
#include "BaseLib/VQXSessionEventDisconnect.h"

namespace VQBaseLib {

VQXSessionEventDisconnect::VQXSessionEventDisconnect()
    : VQXSessionEvent(SESSION_EVENT_DISCONNECT, 0) {}

} // namespace VQBaseLib
