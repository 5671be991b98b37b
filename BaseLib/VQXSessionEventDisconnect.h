#pragma once

#include "BaseLib/VQXSessionEvent.h"

namespace VQBaseLib {

// The peer closed the connection.
class VQXSessionEventDisconnect : public VQXSessionEvent {
public:
    VQXSessionEventDisconnect();
};

} // namespace VQBaseLib
