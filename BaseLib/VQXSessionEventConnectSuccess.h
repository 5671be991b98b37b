#pragma once

#include "BaseLib/VQXSessionEvent.h"

namespace VQBaseLib {

// The connect completed.
class VQXSessionEventConnectSuccess : public VQXSessionEvent {
public:
    VQXSessionEventConnectSuccess();
};

} // namespace VQBaseLib
