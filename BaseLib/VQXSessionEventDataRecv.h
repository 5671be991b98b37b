#pragma once

#include "BaseLib/VQXSessionEvent.h"

namespace VQBaseLib {

class ByteBuffer;

// Bytes that arrived in one read, in a buffer the event owns and destroys.
class VQXSessionEventDataRecv : public VQXSessionEvent {
public:
    // Takes ownership of data.
    explicit VQXSessionEventDataRecv(ByteBuffer* data);
    ~VQXSessionEventDataRecv() override;
    VQXSessionEventDataRecv(const VQXSessionEventDataRecv&) = delete;
    VQXSessionEventDataRecv& operator=(const VQXSessionEventDataRecv&) = delete;

    // A deep copy, buffer included.
    VQXEvent* Clone() const override;

    ByteBuffer* GetData() const { return m_data; }

private:
    ByteBuffer* m_data;
};

} // namespace VQBaseLib
