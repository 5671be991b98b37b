#pragma once

#include "BaseLib/ThreadSafeBlockQueue.h"
#include "Classes/network/CNetData.h"

// The stream side of the game-server connection: received bytes are
// collected here and cut into whole messages (a 16-bit big-endian length
// that excludes itself, then that many bytes), each queued as a CNetData.
// A message is only cut while more than 4 bytes are buffered, so a whole
// message of at most 4 bytes at the end waits for more data; real messages
// are at least 5 bytes.
class NetReceiveBuffer {
public:
    static constexpr int kCapacity = 512000;
    // The longest message: the largest length field plus the field itself.
    // A full buffer therefore always starts with a whole message.
    static constexpr int kMaxMessage = 65535 + 2;

    explicit NetReceiveBuffer(VQBaseLib::ThreadSafeBlockQueue<CNetData>& messages)
        : m_messages(messages) {}
    NetReceiveBuffer(const NetReceiveBuffer&) = delete;
    NetReceiveBuffer& operator=(const NetReceiveBuffer&) = delete;

    // Appends size bytes and queues every message they complete; when they
    // do not fit, the buffer is filled, cut and refilled until all are in.
    void Append(const char* data, int size);
    // Queues every whole message at the start of the buffer and moves the
    // rest to the front; 1.
    int CutMessages();
    // Forgets the buffered bytes.
    void Clear() { m_count = 0; }
    // The bytes buffered and not yet cut.
    int Count() const { return m_count; }

private:
    VQBaseLib::ThreadSafeBlockQueue<CNetData>& m_messages;
    int m_count = 0;
    char m_bytes[kCapacity];
};
