#include "BaseLib/VQXSession.h"

#include "BaseLib/ByteBuffer.h"
#include "BaseLib/VQXConnect.h"

namespace VQBaseLib {

VQXSession::VQXSession(const _Session_Property& property) : m_property(property) {}

VQXSession::VQXSession(VQXConnect* connection) : m_connection(connection) {}

VQXSession::~VQXSession() {
    delete m_connection;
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

void VQXSession::handleStatusError() {
    Shutdown();
    SetState(SESSION_STATE_IDLE);
}

int VQXSession::ClearSendQueue() { return ClearQueue(m_sendQueue); }

int VQXSession::ClearRecvQueue() { return ClearQueue(m_recvQueue); }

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
    m_connection->DiscardSendBuf();
    m_connection->CloseSocket();
}

int VQXSession::ClearQueue(ThreadSafeSwapQueue<ByteBuffer*>& queue) {
    int freed = 0;
    ByteBuffer* buffer = nullptr;
    while (queue.Pop(buffer)) {
        delete buffer;
        ++freed;
    }
    return freed;
}

} // namespace VQBaseLib
