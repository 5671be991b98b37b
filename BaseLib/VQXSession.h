#pragma once

#include "BaseLib/Mutex.h"
#include "BaseLib/NetEventDispatcher.h"
#include "BaseLib/SessionProperty.h"
#include "BaseLib/ThreadSafeSwapQueue.h"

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
    // Copies the property; no connection yet.
    explicit VQXSession(const _Session_Property& property);
    // Takes ownership of connection.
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

    // Queues packet for sending, taking ownership; any thread.
    void PushSendPacket(ByteBuffer* packet) { m_sendQueue.Push(packet); }
    int GetState();
    VQXConnect* GetConnection() const { return m_connection; }
    // Replaces the property; the connection picks it up on its next connect.
    void SetProperty(const _Session_Property& property) { m_property = property; }

protected:
    void SetState(int state);
    // Frees both queues, forgets a packet partly written and closes the socket.
    void Shutdown();

    _Session_Property m_property;
    int m_state = SESSION_STATE_IDLE;
    Mutex m_stateLock;
    int m_readyCount = 0;
    VQXConnect* m_connection = nullptr;
    ThreadSafeSwapQueue<ByteBuffer*> m_sendQueue;
    ThreadSafeSwapQueue<ByteBuffer*> m_recvQueue;
    bool m_readEnabled = true;
    bool m_writeEnabled = true;

private:
    static int ClearQueue(ThreadSafeSwapQueue<ByteBuffer*>& queue);
};

} // namespace VQBaseLib
