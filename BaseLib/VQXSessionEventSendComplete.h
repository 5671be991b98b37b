#pragma once

#include "BaseLib/VQXSessionEvent.h"

namespace VQBaseLib {

// The last byte of a queued packet was written.
class VQXSessionEventSendComplete : public VQXSessionEvent {
public:
    VQXSessionEventSendComplete();
};

} // namespace VQBaseLib
