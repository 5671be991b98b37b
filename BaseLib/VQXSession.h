#pragma once

#include "BaseLib/Mutex.h"
#include "BaseLib/NetEventDispatcher.h"
#include "BaseLib/SendResult.h"
#include "BaseLib/SessionProperty.h"
#include "BaseLib/ThreadSafeSwapQueue.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace VQBaseLib {

class ByteBuffer;
class VQXConnect;

// Session states.
enum SessionState {
    SESSION_STATE_IDLE = 0,
    SESSION_STATE_INIT = 1,
    SESSION_STATE_ACTIVE = 2,
    SESSION_STATE_ERROR = 3,
};

// A polled state machine around one connection: its owner calls Run() repeatedly, queues
// outgoing packets on the send queue (from any thread) and hears what happened as session
// events dispatched on its own thread. Queued buffers belong to the session.
class VQXSession : public NetEventDispatcher {
public:
    // The most memory the packets waiting in the send queue may hold together, counted as each
    // packet's capacity() (a packet holds at least ByteBuffer::kReserved): 8 MiB, room for 2,048
    // small requests or 128 of the longest. The session writes a packet per step as long as the
    // peer reads, so a game's requests never pile up that far; a peer that stops reading would
    // otherwise make the queue grow without end. The packet being written is not counted.
    static constexpr size_t kMaxQueuedBytes = 8u * 1024u * 1024u;

    // Copies the property; no connection yet.
    explicit VQXSession(const _Session_Property& property);
    // Takes ownership of connection (the session deletes it).
    explicit VQXSession(VQXConnect* connection);
    // Destroys the connection and every buffer left in either queue.
    ~VQXSession() override;

    virtual void Start() {}
    virtual void Stop() {}
    // One step of the current state's handler: 1, or 0 (nothing done) while no connection is
    // set up and the session is not Active.
    virtual int Run();
    // Sets up the connection for the property; 1 = ready, 0 = not.
    virtual int InitConnection() = 0;
    // Writes (more of) the next packet; 1 = fine, 0 = failed.
    virtual int SendPacket() = 0;
    // Reads what has arrived; 1 = delivered, 0 = the connection ended.
    virtual int RecvPacket() = 0;
    virtual void handleStatusIdle() {}
    virtual void handleStatusInit() {}
    virtual void handleStatusActive() {}
    // Frees both queues, closes the socket and goes Idle.
    virtual void handleStatusError();

    // Buffers freed from the queue.
    int ClearSendQueue();
    int ClearRecvQueue();
    // The next received buffer, owned by the caller, or null.
    ByteBuffer* GetIncomingData();

    // Queues packet for sending; any thread. SEND_QUEUED, or SEND_QUEUE_FULL when it would take
    // the queue past kMaxQueuedBytes: the packet is then dropped.
    SendResult PushSendPacket(std::unique_ptr<ByteBuffer> packet);
    // The memory held by the packets in the send queue (see kMaxQueuedBytes).
    size_t GetQueuedBytes() const { return m_queuedBytes.load(std::memory_order_relaxed); }
    int GetState();
    // The connection, owned by the session; null when none could be set up.
    VQXConnect* GetConnection() const { return m_connection.get(); }
    // Replaces the property; the connection picks it up on its next connect.
    void SetProperty(const _Session_Property& property) { m_property = property; }

protected:
    void SetState(int state);
    // Frees both queues, forgets a packet partly written and closes the socket.
    void Shutdown();
    // Takes the oldest packet of the send queue; false when it is empty. Consumer only.
    bool PopSendPacket(std::unique_ptr<ByteBuffer>& packet);

    _Session_Property m_property;
    int m_state = SESSION_STATE_IDLE;
    Mutex m_stateLock;
    int m_readyCount = 0;
    std::unique_ptr<VQXConnect> m_connection;
    // Packets pushed by PushSendPacket, taken by PopSendPacket: both keep m_queuedBytes.
    ThreadSafeSwapQueue<ByteBuffer*> m_sendQueue;
    ThreadSafeSwapQueue<ByteBuffer*> m_recvQueue;
    bool m_readEnabled = true;
    bool m_writeEnabled = true;

private:
    std::atomic<size_t> m_queuedBytes{0};
};

} // namespace VQBaseLib
