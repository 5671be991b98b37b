/*
 * Pairs the input/output error type with the caller's error number.
 */
#include "BaseLib/VQXSessionEventIoError.h"

namespace VQBaseLib {

VQXSessionEventIoError::VQXSessionEventIoError(int errorCode)
    : VQXSessionEvent(SESSION_EVENT_IO_ERROR, errorCode) {}

} // namespace VQBaseLib
