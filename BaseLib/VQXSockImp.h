#pragma once

#include <cstdint>

namespace VQBaseLib {

// Which readiness Select checks.
enum SelectFlag { kSelectReadable = 0, kSelectWritable = 1 };

// One IPv4 socket behind a small interface, so the connection classes never call the system
// themselves. The connect is non-blocking and advanced one step per call by its owner; every
// operation belongs to the thread that owns the socket.
class VQXSockImp {
public:
    static constexpr int kNoSocket = -1;
    // Values of the socket kind.
    static constexpr int kKindNone = -1;
    static constexpr int kKindTcp = 0;
    static constexpr int kKindUdp = 2;
    // Values of the connect state.
    static constexpr int kConnectNotStarted = 0;
    static constexpr int kConnecting = 1;
    static constexpr int kConnected = 2;
    static constexpr int kConnectFailed = 3;

    VQXSockImp() = default;
    virtual ~VQXSockImp() = default;
    VQXSockImp(const VQXSockImp&) = delete;
    VQXSockImp& operator=(const VQXSockImp&) = delete;

    // Creates a socket of kind kKindTcp or kKindUdp; 1 = created, 0 = not.
    virtual int CreateSocket(int kind) = 0;
    virtual int Connect() = 0;
    // One step of resolving server and connecting to it; non-zero on the step that connects.
    virtual int ConnectByName(const char* server, unsigned short port) = 0;
    // One step of connecting to a dotted-quad address; non-zero on the step that connects.
    virtual int ConnectTo(const char* address, int port) = 0;
    // Closes the descriptor, keeping the connect state; 1.
    virtual int CloseSocket() = 0;
    // Ready descriptors (0 or 1) without waiting; -1 without a socket or for an unknown flag.
    virtual int Select(int flag) = 0;
    // The system call's result.
    virtual int Send(const char* data, int len) = 0;
    // The system call's result.
    virtual int Recv(char* buf, int size, int flags) = 0;
    // A socket for an accepted connection, or null.
    virtual VQXSockImp* Accept(char** address, int* port) = 0;
    // The port on success, the system call's non-zero result on failure.
    virtual int Bind(const char* address, unsigned short port) = 0;
    virtual int SendTo(const char* data, int len, const char* address, int port) = 0;
    // A positive result stores a new copy of the sender's address (free() it) and its port.
    virtual int RecvFrom(char* buf, int size, char** address, int* port) = 0;
    virtual int Listen(int backlog) = 0;
    // The calling thread's last system error number.
    virtual int GetLastError() = 0;
    // Adds the non-blocking flag; 1 = done, 0 = failed (the socket is then closed).
    virtual int SetNonBlocking() = 0;

    int GetSocket() const { return m_socket; }
    int GetKind() const { return m_kind; }
    // 0 not started, 1 connecting, 2 connected, 3 failed.
    int GetConnectState() const { return m_connectState; }
    // The owner resets it to 0 before reusing the object for a new connection, or marks a
    // connection failed (3) on a failure above the socket.
    void SetConnectState(int state) { m_connectState = state; }

protected:
    int m_socket = kNoSocket;
    int m_kind = kKindNone;
    int m_connectState = kConnectNotStarted;
    // VQ_API_GET_TIME when the non-blocking connect was issued.
    uint64_t m_connectStart = 0;

    // Live socket implementations; owned by the thread that creates and destroys sockets.
    static int m_refCount;
};

} // namespace VQBaseLib
