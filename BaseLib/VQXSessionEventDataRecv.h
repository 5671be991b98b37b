#pragma once

#include "BaseLib/VQXSessionEvent.h"

#include <memory>

namespace VQBaseLib {

class ByteBuffer;

// Bytes that arrived in one read, in a buffer the event owns and destroys.
class VQXSessionEventDataRecv : public VQXSessionEvent {
public:
    // Takes ownership of data (the event deletes it).
    explicit VQXSessionEventDataRecv(ByteBuffer* data);
    ~VQXSessionEventDataRecv() override;
    VQXSessionEventDataRecv(const VQXSessionEventDataRecv&) = delete;
    VQXSessionEventDataRecv& operator=(const VQXSessionEventDataRecv&) = delete;

    // A deep copy, buffer included.
    VQXEvent* Clone() const override;

    // The received bytes, owned by the event.
    ByteBuffer* GetData() const { return m_data.get(); }

private:
    std::unique_ptr<ByteBuffer> m_data;
};

} // namespace VQBaseLib
