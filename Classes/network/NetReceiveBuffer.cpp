#include "Classes/network/NetReceiveBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

int MessageSizeAt(const char* bytes) {
    const auto* length = reinterpret_cast<const unsigned char*>(bytes);
    return ((length[0] << 8) | length[1]) + 2;
}

} // namespace

void NetReceiveBuffer::Append(const char* data, int size) {
    while (size > 0) {
        int taken = std::min(size, kCapacity - m_count);
        memcpy(m_bytes + m_count, data, static_cast<size_t>(taken));
        m_count += taken;
        data += taken;
        size -= taken;
        if (size > 0) CutMessages(); // frees at least one message: see kMaxMessage
    }
    CutMessages();
}

int NetReceiveBuffer::CutMessages() {
    int offset = 0;
    while (m_count - offset > 4) {
        int messageSize = MessageSizeAt(m_bytes + offset);
        if (m_count - offset < messageSize) break;
        // The zero after the copy lets the scripts read its last field as a text.
        std::unique_ptr<char[]> copy(new char[messageSize + 1]());
        memcpy(copy.get(), m_bytes + offset, static_cast<size_t>(messageSize));
        m_messages.Enqueue(CNetData{copy.get(), messageSize});
        copy.release(); // the queue's holder owns the bytes now
        offset += messageSize;
    }
    if (offset > 0) {
        memmove(m_bytes, m_bytes + offset, static_cast<size_t>(m_count - offset));
        m_count -= offset;
    }
    return 1;
}
