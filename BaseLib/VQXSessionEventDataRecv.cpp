#include "BaseLib/VQXSessionEventDataRecv.h"

#include "BaseLib/ByteBuffer.h"

namespace VQBaseLib {

VQXSessionEventDataRecv::VQXSessionEventDataRecv(ByteBuffer* data)
    : VQXSessionEvent(SESSION_EVENT_DATA_RECV, 0), m_data(data) {}

// Defined here, where the buffer's type is complete.
VQXSessionEventDataRecv::~VQXSessionEventDataRecv() = default;

VQXEvent* VQXSessionEventDataRecv::Clone() const {
    return new VQXSessionEventDataRecv(m_data == nullptr ? nullptr : new ByteBuffer(*m_data));
}

} // namespace VQBaseLib
