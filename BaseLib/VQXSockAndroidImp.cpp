/*
 * Implements the socket layer on POSIX calls, with a connect spread over repeated calls. The first
 * calls to ConnectByName or ConnectTo find the address and issue a non-blocking connect; later
 * ones poll it until it succeeds, fails or times out. m_connectState carries the progress from
 * call to call, and FailConnect closes the socket as it records the failure. A successful connect
 * leaves the socket blocking, so a caller that wants otherwise sets it again.
 */
#include "BaseLib/VQXSockAndroidImp.h"

#include "BaseLib/Log.h"
#include "BaseLib/SockUtility.h"
#include "BaseLib/VQClock.h"
#include "BaseLib/VQHexHead.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

// Connect steps are shared by ConnectByName and ConnectTo; their lines name the public caller.
#define SOCK_TRACE(caller, level, ...)                                                             \
    ::VQBaseLib::Log::trace(__FILE__, caller, __LINE__, level, __VA_ARGS__)

namespace VQBaseLib {

namespace {

// POSIX allows the two codes to differ, so both are tested.
bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// Takes the address in network order and the port in host order: port 443 (0x01BB) is stored as
// the bytes 01 BB.
sockaddr_in ipv4Address(in_addr address, int port) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr = address;
    target.sin_port = htons(static_cast<uint16_t>(port));
    return target;
}

} // namespace

VQXSockAndroidImp::VQXSockAndroidImp() {
    // Startup runs as the count leaves 0, and the destructor's Clearup as it returns there.
    if (m_refCount == 0) Startup();
    ++m_refCount;
}

VQXSockAndroidImp::~VQXSockAndroidImp() {
    if (m_socket != kNoSocket) close(m_socket);
    if (--m_refCount == 0) SockUtility::Clearup();
}

// By default SIGPIPE ends the process when it writes to a connection the peer has closed. Ignored,
// it lets the send fail with EPIPE instead. The setting holds for the whole process.
void VQXSockAndroidImp::Startup() { signal(SIGPIPE, SIG_IGN); }

// Expects no open socket, since a descriptor already in m_socket would be replaced without being
// closed. An unknown kind returns 0 and changes nothing.
int VQXSockAndroidImp::CreateSocket(int kind) {
    if (kind == kKindTcp) {
        m_socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (m_socket < 0) {
            VQ_TRACE(kLogFailure, "tcp socket fail. GetLastError(%d)", GetLastError());
            return 0;
        }
    } else if (kind == kKindUdp) {
        m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (m_socket < 0) {
            VQ_TRACE(kLogFailure, "error");
            return 0;
        }
    } else {
        return 0;
    }
    m_kind = kind;
    return 1;
}

int VQXSockAndroidImp::Connect() { return 0; }

int VQXSockAndroidImp::ConnectByName(const char* server, unsigned short port) {
    // The state stays kConnectNotStarted while the name is being looked up, so repeated calls come
    // back to BeginByName until it has an answer or gives up.
    if (m_connectState == kConnectNotStarted) {
        BeginByName(__func__, server, port);
        return 0;
    }
    return AdvanceConnect(__func__);
}

int VQXSockAndroidImp::ConnectTo(const char* address, int port) {
    if (m_connectState == kConnectNotStarted) {
        BeginToAddress(__func__, address, port);
        return 0;
    }
    return AdvanceConnect(__func__);
}

void VQXSockAndroidImp::BeginByName(const char* caller, const char* server, unsigned short port) {
    m_hostEntry = SockUtility::GetHostByName(server);
    if (m_hostEntry == nullptr) {
        // A missing entry counts as pending until more than kResolveWaitMs has passed since the
        // lookup began.
        if (VQ_API_GET_TIME() - SockUtility::GetLookupStart() <= kResolveWaitMs) {
            SOCK_TRACE(caller, kLogDetail, "Waiting...");
            return;
        }
        SOCK_TRACE(caller, kLogFailure, "Time out.");
        FailConnect();
        SockUtility::SetIdle();
        return;
    }
    SOCK_TRACE(caller, kLogDetail, "GetHostByName Success.");
    SockUtility::SetIdle();
    in_addr address{};
    // Only the first address is tried. It is already in network order, so its bytes are copied as
    // they stand.
    memcpy(&address, m_hostEntry->h_addr_list[0], sizeof address);
    sockaddr_in target = ipv4Address(address, port);
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, dotted, sizeof dotted);
    SOCK_TRACE(caller, kLogDetail, "start connect to %s[%s]:%d.", server, dotted, port);
    IssueConnect(caller, target);
}

void VQXSockAndroidImp::BeginToAddress(const char* caller, const char* address, int port) {
    in_addr parsed{};
    // inet_pton returns 1 only for dotted IPv4 text, so a host name fails here instead of being
    // looked up.
    if (address == nullptr || inet_pton(AF_INET, address, &parsed) != 1) {
        SOCK_TRACE(caller, kLogFailure, "address invalid:%s.",
                   address == nullptr ? "(null)" : address);
        FailConnect();
        return;
    }
    SOCK_TRACE(caller, kLogDetail, "start connect to %s[%s]:%d.", address, address, port);
    IssueConnect(caller, ipv4Address(parsed, port));
}

void VQXSockAndroidImp::IssueConnect(const char* caller, const sockaddr_in& target) {
    // Has to come before connect, which would otherwise hold the caller until the handshake ends.
    if (SetNonBlocking() == 0) {
        SOCK_TRACE(caller, kLogFailure, "SetNonBlocking() err : can not set unblock!!!");
        FailConnect();
        return;
    }
    // EINPROGRESS is the usual result on a non-blocking socket. An immediate success takes the
    // same path, and the next call finds the socket writable.
    if (connect(m_socket, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 ||
        errno == EINPROGRESS) {
        m_connectStart = VQ_API_GET_TIME();
        m_connectState = kConnecting;
        return;
    }
    SOCK_TRACE(caller, kLogFailure, "connect fail[%d]", GetLastError());
    FailConnect();
}

// Returns 1 only on the call that completes the connect. Pending, failed and already connected all
// give 0, so the caller has to read the state to tell them apart.
int VQXSockAndroidImp::AdvanceConnect(const char* caller) {
    if (m_connectState != kConnecting) return 0;
    int ready = Select(kSelectWritable);
    if (ready < 0) {
        FailConnect();
        return 0;
    }
    if (ready == 0) {
        // An attempt exactly kConnectWaitMs old is still pending; it fails once it is older.
        if (VQ_API_GET_TIME() - m_connectStart > kConnectWaitMs) FailConnect();
        return 0;
    }
    if (!ConnectCompleted() || !SetBlocking()) {
        FailConnect();
        return 0;
    }
    SOCK_TRACE(caller, kLogDetail, "connect Success");
    m_connectState = kConnected;
    return 1;
}

// A refused connect makes the socket writable too, so readiness alone proves nothing. SO_ERROR
// gives the outcome, 0 for success, and reading it clears it.
bool VQXSockAndroidImp::ConnectCompleted() {
    int pending = 0;
    socklen_t length = sizeof pending;
    return getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &pending, &length) == 0 && pending == 0;
}

// Clears one flag and keeps the others: on Linux, 0x802 (O_RDWR with O_NONBLOCK) becomes 0x002.
bool VQXSockAndroidImp::SetBlocking() {
    int flags = fcntl(m_socket, F_GETFL, 0);
    return flags >= 0 && fcntl(m_socket, F_SETFL, flags & ~O_NONBLOCK) >= 0;
}

void VQXSockAndroidImp::FailConnect() {
    // Skips the close when SetNonBlocking has already done it. A new attempt needs a new socket
    // either way.
    CloseSocket();
    m_connectState = kConnectFailed;
}

int VQXSockAndroidImp::SetNonBlocking() {
    int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) < 0) {
        VQ_TRACE(kLogFailure, "error [%d]", GetLastError());
        CloseSocket();
        return 0;
    }
    return 1;
}

int VQXSockAndroidImp::CloseSocket() {
    if (m_socket >= 0) {
        close(m_socket);
        // Forgotten at once, because the system may give the same number to another file, which a
        // second close would hit.
        m_socket = kNoSocket;
    }
    return 1;
}

int VQXSockAndroidImp::Select(int flag) {
    if (m_socket < 0 || (flag != kSelectReadable && flag != kSelectWritable)) return -1;
    // poll rather than a descriptor set: it takes descriptors of any value.
    pollfd watched{m_socket, static_cast<short>(flag == kSelectReadable ? POLLIN : POLLOUT), 0};
    // The timeout of 0 makes this a check that returns at once. poll also reports errors and
    // hang-ups that were not asked for, so a result of 1 may mean that the next read or write
    // fails.
    int ready = poll(&watched, 1, 0);
    return ready < 0 ? -1 : ready;
}

// May write fewer than len bytes; the caller has to go on from the returned count.
int VQXSockAndroidImp::Send(const char* data, int len) {
    int sent = static_cast<int>(send(m_socket, data, len, 0));
    // Saved at once, before the trace calls can change it.
    int error = errno;
    if (sent < 0 && !wouldBlock(error))
        VQ_TRACE(kLogFailure, "error[%d]", error);
    else
        VQ_TRACE(kLogDetail, "[time: %llu][Len: %d][Head: %s]",
                 static_cast<unsigned long long>(VQ_API_GET_TIME()), sent,
                 VQ_API_HEX_HEAD(data, sent).c_str());
    return sent;
}

// A would-block result is returned without a trace, since an empty read is ordinary on a
// non-blocking socket.
int VQXSockAndroidImp::Recv(char* buf, int size, int flags) {
    int received = static_cast<int>(recv(m_socket, buf, size, flags));
    int error = errno;
    unsigned long long now = VQ_API_GET_TIME();
    if (received > 0)
        VQ_TRACE(kLogDetail, "[time: %llu][Len: %d][Head: %s].\n", now, received,
                 VQ_API_HEX_HEAD(buf, received).c_str());
    else if (received == 0)
        VQ_TRACE(kLogDetail, "[time: %llu][Len: %d].\n", now, received);
    else if (!wouldBlock(error))
        VQ_TRACE(kLogFailure, " error: %d.\n", error);
    return received;
}

VQXSockImp* VQXSockAndroidImp::Accept(char**, int*) { return nullptr; }

// Returns the port on success, -1 for an address that does not parse, else bind's own result. A
// null address binds all local interfaces.
int VQXSockAndroidImp::Bind(const char* address, unsigned short port) {
    int reuse = 1;
    // Takes effect only if set before bind; it lets the port be bound again while old connections
    // on it are still in TIME_WAIT.
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    in_addr local{};
    local.s_addr = htonl(INADDR_ANY);
    if (address != nullptr && inet_pton(AF_INET, address, &local) != 1) {
        VQ_TRACE(kLogFailure, "error [%d].", EINVAL);
        return -1;
    }
    sockaddr_in target = ipv4Address(local, port);
    int result = bind(m_socket, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (result != 0) {
        VQ_TRACE(kLogFailure, "error [%d].", GetLastError());
        return result;
    }
    VQ_TRACE(kLogDetail, "success: [port: %d].", port);
    return port;
}

int VQXSockAndroidImp::SendTo(const char* data, int len, const char* address, int port) {
    in_addr peer{};
    inet_pton(AF_INET, address, &peer);
    sockaddr_in target = ipv4Address(peer, port);
    int sent = static_cast<int>(
        sendto(m_socket, data, len, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target));
    if (sent < 1)
        VQ_TRACE(kLogFailure, "[%s: %d] error: [%d].\n", address, port, GetLastError());
    else
        VQ_TRACE(kLogDetail, "[%s: %d][Len: %d][Head: %s].\n", address, port, sent,
                 VQ_API_HEX_HEAD(data, sent).c_str());
    return sent;
}

// When bytes arrive, address receives a strdup copy that the caller has to free. For 0 or a
// negative result, address and port are left untouched.
int VQXSockAndroidImp::RecvFrom(char* buf, int size, char** address, int* port) {
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    int received = static_cast<int>(
        recvfrom(m_socket, buf, size, 0, reinterpret_cast<sockaddr*>(&sender), &length));
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender.sin_addr, dotted, sizeof dotted);
    int senderPort = ntohs(sender.sin_port);
    if (received > 0) {
        *address = strdup(dotted);
        *port = senderPort;
        VQ_TRACE(kLogDetail, "[%s: %d][Len: %d][Head: %s].", dotted, senderPort, received,
                 VQ_API_HEX_HEAD(buf, received).c_str());
    } else if (received < 0) {
        VQ_TRACE(kLogFailure, "error [%d]", GetLastError());
    } else {
        VQ_TRACE(kLogDetail, " [%s: %d][Len: %d].", dotted, senderPort, received);
    }
    return received;
}

int VQXSockAndroidImp::Listen(int) { return 1; }

// errno belongs to the calling thread and later calls may overwrite it, so ask on the same thread,
// right after the failure.
int VQXSockAndroidImp::GetLastError() { return errno; }

} // namespace VQBaseLib
