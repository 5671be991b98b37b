#pragma once

#include "BaseLib/VQXEvent.h"

namespace VQBaseLib {

// Event types a session dispatches.
enum SessionEventType {
    SESSION_EVENT_CONNECT_SUCCESS = 0,
    SESSION_EVENT_IO_ERROR = 1,
    SESSION_EVENT_DISCONNECT = 2,
    SESSION_EVENT_SEND_COMPLETE = 3,
    SESSION_EVENT_DATA_RECV = 4,
};

// What a session reports to its owner, with an error code (the socket's error number for an
// input/output error, else 0). Built on the session's stack: listeners copy what they keep.
class VQXSessionEvent : public VQXEvent {
public:
    VQXSessionEvent(int type, int errorCode) : VQXEvent(type), m_errorCode(errorCode) {}

    VQXEvent* Clone() const override;

    int GetErrorCode() const { return m_errorCode; }

private:
    int m_errorCode;
};

} // namespace VQBaseLib
