/*
 * Fixes the type to connect success, with error code 0.
 */
#include "BaseLib/VQXSessionEventConnectSuccess.h"

namespace VQBaseLib {

VQXSessionEventConnectSuccess::VQXSessionEventConnectSuccess()
    : VQXSessionEvent(SESSION_EVENT_CONNECT_SUCCESS, 0) {}

} // namespace VQBaseLib
