#pragma once

#include <cstdint>
#include <memory>

namespace VQBaseLib {

class ByteBuffer;
class VQXSockImp;

enum SOCKET_TYPE { SOCKET_TYPE_TCP = 0, SOCKET_TYPE_TLS = 1 };

// What HandleError is told about a failed read or write.
enum NetErrorType { NET_ERROR_EOF = 0, NET_ERROR_FAILURE = 1, NET_ERROR_WOULD_BLOCK = 2 };

// One connection to a server: its host and port, the socket below it, a fixed receive buffer
// and a fixed send buffer holding the one packet being sent. Everything belongs to the thread
// that drives the connection.
class VQXConnect {
public:
    static constexpr int kRecvBufferSize = 102400;
    static constexpr int kSendBufferSize = 65535;

    // No host, port 0, no socket.
    VQXConnect();
    // Keeps a copy of host and the port when host is not null and 0 <= port < 65536.
    VQXConnect(const char* host, int port);
    virtual ~VQXConnect();
    VQXConnect(const VQXConnect&) = delete;
    VQXConnect& operator=(const VQXConnect&) = delete;

    // Creates the socket below; 1 = created, 0 = not.
    virtual int CreateSocket() = 0;
    // The socket's CloseSocket result.
    virtual int CloseSocket();
    // One connect step; 1 = ready for data.
    virtual int Connect();
    virtual int Listen(int backlog);
    virtual VQXConnect* Accept(char** address, int* port);
    // Writes (more of) the packet in the send buffer: bytes written, -1 failed, -2 would block.
    // Sending and reading need the connection that Connect() reported.
    virtual int SendData() = 0;
    // Reads what has arrived: the count (out points into the receive buffer, valid until the
    // next read), 0 when the peer closed, negative on error (out null both times).
    virtual int RecvData(char** out) = 0;
    // 0 not started, 1 connecting, 2 connected, 3 failed.
    virtual int GetNonBlockConnectState();

    // Loads packet's content as the one packet to send; 0. A packet over 65,535 bytes does not
    // fit: -1, and the send buffer is left as it was.
    int Packet2SendBuf(const ByteBuffer* packet);
    // Logs a read or write failure: -3 end of stream, -1 failure, -2 would block, 0 otherwise.
    int HandleError(int type);

    // Replaces the server to connect to (a copy of host); takes effect on the next connect.
    void SetHost(const char* host);
    void SetPort(uint16_t port) { m_port = port; }
    const char* GetHost() const { return m_host; }
    uint16_t GetPort() const { return m_port; }
    // Forgets a packet partly written, so that a new connection never starts mid-packet.
    void DiscardSendBuf() { ResetSendState(); }

    void SetSocketType(SOCKET_TYPE type) { m_socketType = type; }
    SOCKET_TYPE GetSocketType() const { return m_socketType; }
    // The socket implementation, owned by the connection.
    VQXSockImp* GetSockImp() const { return m_socket.get(); }
    // True when no packet is waiting to be written.
    bool IsSendComplete() const { return m_sendComplete; }
    int GetSendRemaining() const { return m_sendRemaining; }

protected:
    void ResetSendState();
    void ClearRecvBuffer();

    char* m_host = nullptr;
    uint16_t m_port = 0;
    // Created by the implementation's constructor, destroyed with the connection.
    std::unique_ptr<VQXSockImp> m_socket;
    char m_recvBuffer[kRecvBufferSize];
    // Bytes of the receive buffer the last read filled.
    int m_recvFilled = 0;
    uint16_t m_sendTotal = 0;
    uint16_t m_sendRemaining = 0;
    char m_sendBuffer[kSendBufferSize];
    bool m_sendComplete = true;
    uint64_t m_lastSend = 0;
    SOCKET_TYPE m_socketType = SOCKET_TYPE_TCP;
};

} // namespace VQBaseLib
