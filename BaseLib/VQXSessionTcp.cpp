/*
 * Drives one TCP or TLS connection through the session states. Start moves Idle to Init, Init
 * steps create the socket and advance the connect, and EnterActive opens the steps that read first
 * and write second. Failures set Error before any event is dispatched, and the next Run then shuts
 * the session down to Idle. Listeners run inside the step and may stop the session, so its state
 * has to be checked again after a dispatch.
 */
#include "BaseLib/VQXSessionTcp.h"

#include "BaseLib/ByteBuffer.h"
#include "BaseLib/Log.h"
#include "BaseLib/VQXSessionEventConnectSuccess.h"
#include "BaseLib/VQXSessionEventDataRecv.h"
#include "BaseLib/VQXSessionEventDisconnect.h"
#include "BaseLib/VQXSessionEventIoError.h"
#include "BaseLib/VQXSessionEventSendComplete.h"
#include "BaseLib/VQXSockImp.h"
#include "BaseLib/VQXTcpConnect.h"

#include <strings.h>

#include <cerrno>
#include <memory>

namespace VQBaseLib {

VQXSessionTcp::VQXSessionTcp(const _Session_Property& property) : VQXSession(property) {
    if (InitConnection() == 1) {
        SetState(SESSION_STATE_IDLE);
        // Counted only with a connection in place: at 0, Run does nothing in Error, so that state
        // is final.
        ++m_readyCount;
    } else {
        SetState(SESSION_STATE_ERROR);
    }
}

VQXSessionTcp::VQXSessionTcp(VQXConnect* connection) : VQXSession(connection) {
    // The connection is already up, so Init is skipped and no connect event is raised.
    SetState(SESSION_STATE_ACTIVE);
    ++m_readyCount;
}

int VQXSessionTcp::InitConnection() {
    if (m_property.host == nullptr || m_property.port == 0) return 0;
    m_connection.reset();
    if (m_property.socketType > SOCKET_TYPE_TLS) {
        VQ_TRACE(kLogFailure, "no this socket type\n");
        return 0;
    }
    m_connection = std::make_unique<VQXTcpConnect>(m_property.host, m_property.port);
    return 1;
}

void VQXSessionTcp::Start() {
    if (GetState() != SESSION_STATE_IDLE || m_connection == nullptr) return;
    SetState(SESSION_STATE_INIT);
    // A reused connection still holds the outcome of its last attempt; the reset makes the next
    // connect begin afresh.
    m_connection->GetSockImp()->SetConnectState(VQXSockImp::kConnectNotStarted);
}

void VQXSessionTcp::Stop() {
    Shutdown();
    SetState(SESSION_STATE_IDLE);
}

void VQXSessionTcp::handleStatusInit() {
    // Init can take many steps while a name resolves or a connect is pending; the socket made in
    // the first one is kept.
    if (m_connection->GetSockImp()->GetSocket() == VQXSockImp::kNoSocket && !CreateSocket()) return;
    // Has to precede Connect, so that a property replaced through SetProperty decides the address.
    ApplyAddress();
    if (m_connection->Connect() != 0) {
        VQ_TRACE(kLogDetail, "Connect success...");
        EnterActive();
        return;
    }
    // A 0 from Connect means pending or failed; only the connect state tells them apart.
    if (m_connection->GetNonBlockConnectState() == VQXSockImp::kConnectFailed) {
        VQ_TRACE(kLogFailure, "Connect error.\n");
        FailWithIoError();
        return;
    }
    VQ_TRACE(kLogDetail, "Connecting...");
}

bool VQXSessionTcp::CreateSocket() {
    if (m_connection->CreateSocket() == 0) {
        FailWithIoError();
        return false;
    }
    m_connection->SetSocketType(static_cast<SOCKET_TYPE>(m_property.socketType));
    return true;
}

void VQXSessionTcp::ApplyAddress() {
    if (m_property.host == nullptr || m_property.port == 0) return;
    const char* host = m_connection->GetHost();
    // A host that differs only in letter case counts as unchanged.
    if (host == nullptr || strcasecmp(host, m_property.host) != 0)
        m_connection->SetHost(m_property.host);
    if (m_connection->GetPort() != m_property.port) m_connection->SetPort(m_property.port);
}

void VQXSessionTcp::EnterActive() {
    // The socket comes out of the connect blocking; a plain one is polled from the game's frame
    // and must never make it wait. TLS reads and writes stay blocking, record by record.
    if (m_connection->GetSocketType() == SOCKET_TYPE_TCP &&
        m_connection->GetSockImp()->SetNonBlocking() == 0) {
        FailWithIoError();
        return;
    }
    SetState(SESSION_STATE_ACTIVE);
    VQXSessionEventConnectSuccess event;
    Dispatch(event);
}

void VQXSessionTcp::FailWithIoError() {
    // Set before the dispatch, so that a listener which restarts the session from the event does
    // not have its new state overwritten.
    SetState(SESSION_STATE_ERROR);
    VQXSessionEventIoError event(m_connection->GetSockImp()->GetLastError());
    Dispatch(event);
}

void VQXSessionTcp::handleStatusActive() {
    if (m_connection == nullptr) return;
    // Select's -1 passes this test too, so a failed check leads into RecvPacket, which handles the
    // error.
    if (m_readEnabled && m_connection->GetSockImp()->Select(kSelectReadable) != 0) RecvPacket();
    // A listener may have stopped the session while the read's event was dispatched.
    if (GetState() != SESSION_STATE_ACTIVE) return;
    if (m_writeEnabled && HasPendingSend() && ReadyToWrite()) SendPacket();
}

bool VQXSessionTcp::HasPendingSend() {
    // A packet written in part counts as pending even when the queue is empty.
    return !m_connection->IsSendComplete() || !m_sendQueue.IsEmpty();
}

bool VQXSessionTcp::ReadyToWrite() {
    // A plain socket is non-blocking once connected: its send reports would-block itself, so
    // asking the system first would only double the calls per frame.
    return m_connection->GetSocketType() == SOCKET_TYPE_TCP ||
           m_connection->GetSockImp()->Select(kSelectWritable) != 0;
}

int VQXSessionTcp::RecvPacket() {
    char* received = nullptr;
    int count = m_connection->RecvData(&received);
    if (count < 0) {
        // Read before HandleError and the dispatch, as later calls may change it.
        int error = m_connection->GetSockImp()->GetLastError();
        if (error == EAGAIN || error == EWOULDBLOCK) {
            // Nothing to read after all: not a failure, the next step reads again.
            m_connection->HandleError(NET_ERROR_WOULD_BLOCK);
            return 1;
        }
        m_connection->HandleError(NET_ERROR_FAILURE);
        SetState(SESSION_STATE_ERROR);
        VQXSessionEventIoError event(error);
        Dispatch(event);
        return 0;
    }
    if (count == 0) {
        m_connection->HandleError(NET_ERROR_EOF);
        SetState(SESSION_STATE_ERROR);
        VQXSessionEventDisconnect event;
        Dispatch(event);
        return 0;
    }
    auto data = std::make_unique<ByteBuffer>();
    data->_Write(reinterpret_cast<const unsigned char*>(received), static_cast<unsigned>(count));
    VQXSessionEventDataRecv event(data.release());
    Dispatch(event);
    return 1;
}

int VQXSessionTcp::SendPacket() {
    // The rest of a packet goes out before the next is loaded; otherwise two packets would mix in
    // the stream.
    if (m_connection->IsSendComplete() && !LoadNextPacket()) return 1;
    int written = m_connection->SendData();
    // A -2 keeps the session Active, to try again on a later step; 0 and other negative results
    // put it in Error.
    if (written == -2) return 1;
    if (written < 1) {
        SetState(SESSION_STATE_ERROR);
        return 0;
    }
    // A packet that needs three writes raises one event, after the third.
    if (m_connection->IsSendComplete()) {
        VQXSessionEventSendComplete event;
        Dispatch(event);
    }
    return 1;
}

bool VQXSessionTcp::LoadNextPacket() {
    std::unique_ptr<ByteBuffer> packet;
    while (PopSendPacket(packet)) {
        // An empty packet has nothing to write, an oversized one was refused (and logged).
        if (packet->size() > 0 && m_connection->Packet2SendBuf(packet.get()) == 0) return true;
    }
    return false;
}

} // namespace VQBaseLib
