#pragma once

#include "BaseLib/VQXSessionEvent.h"

namespace VQBaseLib {

// A connect, read or socket creation failed; the code is the socket's last error number.
class VQXSessionEventIoError : public VQXSessionEvent {
public:
    explicit VQXSessionEventIoError(int errorCode);
};

} // namespace VQBaseLib
