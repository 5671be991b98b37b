/*
 * Supplies the state step, the locked state, the two buffer queues and the teardown that a
 * concrete session builds on. Run picks one handler by state. PushSendPacket and PopSendPacket
 * keep m_queuedBytes in step with the send queue, so the cap holds across threads.
 */
#include "BaseLib/VQXSession.h"

#include "BaseLib/ByteBuffer.h"
#include "BaseLib/VQXConnect.h"

namespace VQBaseLib {

VQXSession::VQXSession(const _Session_Property& property) : m_property(property) {}

VQXSession::VQXSession(VQXConnect* connection) : m_connection(connection) {}

VQXSession::~VQXSession() {
    ClearSendQueue();
    ClearRecvQueue();
}

int VQXSession::Run() {
    int state = GetState();
    if (m_readyCount == 0 && state != SESSION_STATE_ACTIVE) return 0;
    switch (state) {
    case SESSION_STATE_IDLE:
        handleStatusIdle();
        break;
    case SESSION_STATE_INIT:
        handleStatusInit();
        break;
    case SESSION_STATE_ACTIVE:
        handleStatusActive();
        break;
    default:
        handleStatusError();
        break;
    }
    return 1;
}

// An Error set during one step is cleaned up here, on the next Run.
void VQXSession::handleStatusError() {
    Shutdown();
    SetState(SESSION_STATE_IDLE);
}

int VQXSession::ClearSendQueue() {
    int freed = 0;
    std::unique_ptr<ByteBuffer> packet;
    while (PopSendPacket(packet))
        ++freed;
    return freed;
}

int VQXSession::ClearRecvQueue() {
    int freed = 0;
    ByteBuffer* buffer = nullptr;
    while (m_recvQueue.Pop(buffer)) {
        delete buffer;
        ++freed;
    }
    return freed;
}

SendResult VQXSession::PushSendPacket(std::unique_ptr<ByteBuffer> packet) {
    const size_t held = packet->capacity();
    // Producers on several threads race for the room left: whoever claims it queues.
    size_t queued = m_queuedBytes.load(std::memory_order_relaxed);
    do {
        // Subtracting avoids overflow in the sum: with 8,384,512 bytes queued, a packet holding
        // 4,096 just fits and one holding 4,097 is refused.
        if (held > kMaxQueuedBytes - queued) return SEND_QUEUE_FULL;
    } while (
        !m_queuedBytes.compare_exchange_weak(queued, queued + held, std::memory_order_relaxed));
    // The bytes are claimed before the push, so the consumer cannot subtract a packet that is not
    // yet counted.
    m_sendQueue.Push(packet.release());
    return SEND_QUEUED;
}

bool VQXSession::PopSendPacket(std::unique_ptr<ByteBuffer>& packet) {
    ByteBuffer* taken = nullptr;
    if (!m_sendQueue.Pop(taken)) return false;
    packet.reset(taken);
    m_queuedBytes.fetch_sub(packet->capacity(), std::memory_order_relaxed);
    return true;
}

ByteBuffer* VQXSession::GetIncomingData() {
    ByteBuffer* data = nullptr;
    return m_recvQueue.Pop(data) ? data : nullptr;
}

int VQXSession::GetState() {
    m_stateLock.Lock();
    int state = m_state;
    m_stateLock.Unlock();
    return state;
}

void VQXSession::SetState(int state) {
    m_stateLock.Lock();
    m_state = state;
    m_stateLock.Unlock();
}

void VQXSession::Shutdown() {
    ClearSendQueue();
    ClearRecvQueue();
    if (m_connection == nullptr) return;
    // The connection object survives the close, so a later Start can use it again.
    m_connection->DiscardSendBuf();
    m_connection->CloseSocket();
}

} // namespace VQBaseLib
