/*
 * Holds what the kinds of connection share: server address, buffers and send counters, with
 * reading and writing left to derived classes. Packet2SendBuf loads one packet and marks it
 * pending; HandleError turns a failed transfer into a negative code. m_socket is not created here,
 * so a derived class must set it before CloseSocket, GetNonBlockConnectState or a
 * NET_ERROR_FAILURE report uses it.
 */
#include "BaseLib/VQXConnect.h"

#include "BaseLib/ByteBuffer.h"
#include "BaseLib/Log.h"
#include "BaseLib/VQClock.h"
#include "BaseLib/VQXSockImp.h"

#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

// Both buffers start zeroed; the partial clears in ResetSendState and ClearRecvBuffer rely on
// that.
VQXConnect::VQXConnect() : m_recvBuffer{}, m_sendBuffer{}, m_lastSend(VQ_API_GET_TIME()) {}

VQXConnect::VQXConnect(const char* host, int port) : VQXConnect() {
    if (host != nullptr && port >= 0 && port < 65536) {
        m_host = strdup(host);
        m_port = static_cast<uint16_t>(port);
    }
}

// Defined here, where the socket implementation's type is complete.
VQXConnect::~VQXConnect() { free(m_host); }

void VQXConnect::SetHost(const char* host) {
    // Copied before the old host is freed, so host may be the pointer GetHost returned.
    char* copy = host == nullptr ? nullptr : strdup(host);
    free(m_host);
    m_host = copy;
}

int VQXConnect::CloseSocket() {
    VQ_TRACE(kLogDetail, "Success");
    return m_socket->CloseSocket();
}

int VQXConnect::Connect() { return 1; }

int VQXConnect::Listen(int) { return 1; }

VQXConnect* VQXConnect::Accept(char**, int*) { return nullptr; }

int VQXConnect::GetNonBlockConnectState() { return m_socket->GetConnectState(); }

int VQXConnect::Packet2SendBuf(const ByteBuffer* packet) {
    if (packet->size() > kSendBufferSize) {
        VQ_TRACE(kLogFailure, "packet too long: %zu bytes.", packet->size());
        return -1;
    }
    // Must come before m_sendTotal changes, since it clears as many bytes as the old total says. A
    // packet still partly unsent is replaced.
    ResetSendState();
    memcpy(m_sendBuffer, packet->contents(), packet->size());
    m_sendTotal = static_cast<uint16_t>(packet->size());
    m_sendRemaining = m_sendTotal;
    m_sendComplete = false;
    return 0;
}

int VQXConnect::HandleError(int type) {
    const char* host = m_host == nullptr ? "" : m_host;
    switch (type) {
    case NET_ERROR_EOF:
        VQ_TRACE(kLogFailure, "returned EOF from [%s: %d].\n", host, m_port);
        ClearRecvBuffer();
        return -3;
    case NET_ERROR_FAILURE:
        VQ_TRACE(kLogFailure, "failed [%s] [%s:%d].\n", strerror(m_socket->GetLastError()), host,
                 m_port);
        ClearRecvBuffer();
        return -1;
    // Nothing is broken here, so the receive buffer keeps its content.
    case NET_ERROR_WOULD_BLOCK:
        VQ_TRACE(kLogFailure, " got EAGAIN form [%s:%d].\n", host, m_port);
        return -2;
    default:
        return 0;
    }
}

// Only the bytes the last packet or read used can be non-zero, so only they are cleared: the
// whole buffer per packet would cost more than the write itself.
void VQXConnect::ResetSendState() {
    memset(m_sendBuffer, 0, m_sendTotal);
    m_sendTotal = 0;
    m_sendRemaining = 0;
    m_sendComplete = true;
}

void VQXConnect::ClearRecvBuffer() {
    memset(m_recvBuffer, 0, static_cast<size_t>(m_recvFilled));
    m_recvFilled = 0;
}

} // namespace VQBaseLib
