/*
 * Fixes the type to send complete, with error code 0.
 */
#include "BaseLib/VQXSessionEventSendComplete.h"

namespace VQBaseLib {

VQXSessionEventSendComplete::VQXSessionEventSendComplete()
    : VQXSessionEvent(SESSION_EVENT_SEND_COMPLETE, 0) {}

} // namespace VQBaseLib
