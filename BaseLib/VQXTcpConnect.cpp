/*
 * Carries a connection from TCP to a verified TLS session when its type asks for one, and moves
 * data over whichever of the two is in use. The owner polls Connect: it first advances the
 * socket's connect, then ConnectBySSL, which starts a worker for the handshake on one call and
 * looks at its state on later ones. The worker uses m_tls, so StopHandshake has to run before
 * ReleaseTls. m_tlsFailed records a failure that further polling does not retry; it stays set
 * until the next successful CreateSocket.
 */
#include "BaseLib/VQXTcpConnect.h"

#include "BaseLib/Configuration.h"
#include "BaseLib/Log.h"
#include "BaseLib/SSLConnectUtility.h"
#include "BaseLib/VQClock.h"
#include "BaseLib/VQHexHead.h"
#include "BaseLib/VQXSockAndroidImp.h"

#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace VQBaseLib {

namespace {

constexpr uint64_t kHandshakeWaitMs = 30000;

// The text of the oldest queued TLS error; valid until the next call on this thread.
const char* tlsErrorText() {
    static thread_local char text[256];
    // ERR_get_error removes the entry from this thread's queue, so a second call reports the next
    // error; longer texts are cut to the buffer and still terminated.
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return text;
}

} // namespace

VQXTcpConnect::VQXTcpConnect() { m_socket = std::make_unique<VQXSockAndroidImp>(); }

VQXTcpConnect::VQXTcpConnect(const char* host, int port) : VQXConnect(host, port) {
    m_socket = std::make_unique<VQXSockAndroidImp>();
}

VQXTcpConnect::~VQXTcpConnect() {
    StopHandshake();
    ReleaseTls();
}

int VQXTcpConnect::CreateSocket() {
    if (m_socket->CreateSocket(VQXSockImp::kKindTcp) == 0) {
        VQ_TRACE(kLogFailure, "error");
        return 0;
    }
    VQ_TRACE(kLogDetail, "Success");
    // The type falls back to plain here, so a caller that wants TLS has to set it after this call,
    // or Connect reports success as soon as TCP is up.
    SetSocketType(SOCKET_TYPE_TCP);
    OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    StopHandshake();
    m_tlsFailed = false;
    m_connected = false;
    return 1;
}

int VQXTcpConnect::CloseSocket() {
    m_connected = false;
    // Both steps need the descriptor open: the first may shut it down to wake the worker, the
    // second may send the TLS close message over it.
    StopHandshake();
    ReleaseTls();
    VQ_TRACE(kLogDetail, "Success");
    return m_socket->CloseSocket();
}

int VQXTcpConnect::Connect() {
    if (m_host == nullptr || m_port == 0) {
        VQ_TRACE(kLogFailure, "server name(%s) or port(%d) error",
                 m_host == nullptr ? "(null)" : m_host, m_port);
        return 0;
    }
    if (!m_connected) {
        int result = IsIpAddress(m_host) ? m_socket->ConnectTo(m_host, m_port)
                                         : m_socket->ConnectByName(m_host, m_port);
        m_connected = result != 0;
        if (!m_connected) return 0;
    }
    if (GetSocketType() == SOCKET_TYPE_TCP) return 1;
    return m_tlsFailed ? 0 : ConnectBySSL();
}

int VQXTcpConnect::Listen(int backlog) { return m_socket->Listen(backlog); }

VQXConnect* VQXTcpConnect::Accept(char** address, int* port) {
    VQXSockImp* accepted = m_socket->Accept(address, port);
    if (accepted == nullptr) return nullptr;
    bool named = address != nullptr && *address != nullptr && *port >= 0 && *port < 65536;
    auto* connection = named ? new VQXTcpConnect(*address, *port) : new VQXTcpConnect();
    connection->m_socket.reset(accepted);
    return connection;
}

int VQXTcpConnect::GetNonBlockConnectState() {
    // A certificate failure found after a finished handshake sets only the flag, so the flag has
    // to outrank the socket's state.
    return m_tlsFailed ? VQXSockImp::kConnectFailed : m_socket->GetConnectState();
}

bool VQXTcpConnect::LoadCAFromBuffer() {
    m_certStore = X509_STORE_new();
    if (m_certStore == nullptr) return false;
    // The context owns the store from here on.
    SSL_CTX_set_cert_store(m_tlsContext, m_certStore);
    // A failed load needs no cleanup here: the store is freed with its context by ReleaseTls.
    return X509_STORE_load_file(m_certStore, Configuration::Instance()->GetCAFileFullPath()) == 1;
}

int VQXTcpConnect::ConnectBySSL() {
    // A finished handshake that failed the certificate check leaves m_handshake null and m_tls
    // set, which the next test would report as established.
    if (m_tlsFailed) return 0;
    if (m_handshake == nullptr) {
        if (m_tls != nullptr) return 1;
        if (const char* failedStep = StartHandshake()) {
            VQ_TRACE(kLogFailure, "%s error:%s\n", failedStep, tlsErrorText());
            // Clearing m_tls lets the next call start over, unless the failed step set
            // m_tlsFailed.
            ReleaseTls();
        }
        return 0;
    }
    const int state = m_handshake->GetConnectState();
    if (state == SSLConnectUtility::kRunning) {
        if (VQ_API_GET_TIME() - m_handshake->GetStartTime() > kHandshakeWaitMs) {
            VQ_TRACE(kLogFailure, " timeout\n");
            m_socket->SetConnectState(VQXSockImp::kConnectFailed);
        }
        return 0;
    }
    if (state == SSLConnectUtility::kFailed) {
        m_socket->SetConnectState(VQXSockImp::kConnectFailed);
        VQ_TRACE(kLogFailure, " connect failed socketerror:%d\n", m_socket->GetLastError());
    } else if (state == SSLConnectUtility::kDone) {
        VQ_TRACE(kLogDetail, " connect successed\n");
        m_handshake.reset();
    } else {
        return 0;
    }
    // A handshake the certificate check failed is told apart by the verification result.
    if (!PeerVerified()) {
        VQ_TRACE(kLogNotable, "CSSLSocket::ConnectBySSL connect error, please modify CA file");
        m_tlsFailed = true;
        return 0;
    }
    // Here the certificate was not the cause, so m_tlsFailed stays false and the socket's failed
    // state alone tells the owner.
    if (state == SSLConnectUtility::kFailed) return 0;
    m_socket->SetConnectState(VQXSockImp::kConnected);
    return 1;
}

const char* VQXTcpConnect::StartHandshake() {
    m_tlsContext = SSL_CTX_new(TLS_client_method());
    if (m_tlsContext == nullptr) return " SSL_CTX_new";
    SSL_CTX_set_min_proto_version(m_tlsContext, TLS1_2_VERSION);
    // The handshake itself refuses a server that does not prove to be the host asked for.
    SSL_CTX_set_verify(m_tlsContext, SSL_VERIFY_PEER, nullptr);
    if (!LoadCAFromBuffer()) {
        m_tlsFailed = true;
        return " LoadCAFromBuffer";
    }
    m_tls = SSL_new(m_tlsContext);
    if (m_tls == nullptr) return " SSL_new";
    if (!ExpectPeer()) {
        m_tlsFailed = true;
        return " SSL_set1_host";
    }
    if (SSL_set_fd(m_tls, m_socket->GetSocket()) != 1) return " SSL_set_fd";
    // The library seeds itself from the system; a generator that cannot be seeded is retried.
    if (RAND_status() != 1 && (RAND_poll() != 1 || RAND_status() != 1)) return " RAND_status";
    m_handshake = std::make_unique<SSLConnectUtility>(m_tls);
    m_handshake->Start();
    return nullptr;
}

bool VQXTcpConnect::ExpectPeer() {
    // An address is only checked against the certificate. A DNS name is also sent in the
    // handshake, so that a server with several names can pick the matching certificate.
    if (IsIpAddress(m_host))
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_tls), m_host) == 1;
    return SSL_set1_host(m_tls, m_host) == 1 && SSL_set_tlsext_host_name(m_tls, m_host) == 1;
}

bool VQXTcpConnect::PeerVerified() const { return SSL_get_verify_result(m_tls) == X509_V_OK; }

void VQXTcpConnect::ReleaseTls() {
    if (m_tls != nullptr) {
        // The close message may only be sent once the handshake has finished; the single
        // SSL_shutdown call does not wait for the peer's own close message.
        if (SSL_is_init_finished(m_tls)) SSL_shutdown(m_tls);
        SSL_free(m_tls);
    }
    SSL_CTX_free(m_tlsContext);
    m_tls = nullptr;
    m_tlsContext = nullptr;
    m_certStore = nullptr;
}

void VQXTcpConnect::StopHandshake() {
    if (m_handshake == nullptr) return;
    // Shutting the socket down makes a read blocked on a silent server return, so the worker can
    // end.
    if (m_handshake->GetConnectState() == SSLConnectUtility::kRunning && m_socket->GetSocket() >= 0)
        shutdown(m_socket->GetSocket(), SHUT_RDWR);
    m_handshake.reset();
}

int VQXTcpConnect::SendData() {
    // With 1000 bytes in total and 400 left, sending goes on at offset 600; if 150 are written,
    // 250 remain and the next call starts at 750.
    int offset = m_sendTotal - m_sendRemaining;
    const char* data = m_sendBuffer + offset;
    VQ_TRACE(kLogDetail, "[Len: %d][Head: %s]", m_sendRemaining,
             VQ_API_HEX_HEAD(data, m_sendRemaining).c_str());
    const char* host = m_host == nullptr ? "" : m_host;
    int written;
    if (GetSocketType() == SOCKET_TYPE_TLS) {
        written = SSL_write(m_tls, data, m_sendRemaining);
        if (written < 1) {
            VQ_TRACE(kLogFailure, " failed [%s] [%s:%d]", tlsErrorText(), host, m_port);
            ResetSendState();
            return -1;
        }
    } else {
        written = m_socket->Send(data, m_sendRemaining);
        if (written < 1) {
            int error = m_socket->GetLastError();
            if (error == EAGAIN || error == EWOULDBLOCK) {
                VQ_TRACE(kLogFailure, "got EAGAIN form [%s:%d]", host, m_port);
                // The send state is kept, so the next call offers the same bytes again; the -1
                // paths reset it instead.
                return -2;
            }
            VQ_TRACE(kLogFailure, " failed [%s] [%s:%d]", strerror(error), host, m_port);
            ResetSendState();
            return -1;
        }
    }
    m_lastSend = VQ_API_GET_TIME();
    m_sendRemaining = static_cast<uint16_t>(m_sendRemaining - written);
    if (m_sendRemaining > 0) {
        VQ_TRACE(kLogDetail, "Sending...");
    } else {
        VQ_TRACE(kLogDetail, "Send Complete");
        ResetSendState();
    }
    return written;
}

int VQXTcpConnect::RecvData(char** out) {
    ClearRecvBuffer();
    int count = GetSocketType() == SOCKET_TYPE_TLS
                    ? SSL_read(m_tls, m_recvBuffer, kRecvBufferSize)
                    : m_socket->Recv(m_recvBuffer, kRecvBufferSize, 0);
    if (count > 0) {
        m_recvFilled = count;
        VQ_TRACE(kLogDetail, "Received [%d] bytes.", count);
        *out = m_recvBuffer;
    } else if (count == 0) {
        VQ_TRACE(kLogDetail, "half close.");
        *out = nullptr;
    } else {
        VQ_TRACE(kLogFailure, "error");
        *out = nullptr;
    }
    return count;
}

bool VQXTcpConnect::IsIpAddress(const char* text) {
    if (text == nullptr) return false;
    for (const char* c = text; *c != '\0'; ++c) {
        if ((*c < '0' || *c > '9') && *c != '.') return false;
    }
    return true;
}

} // namespace VQBaseLib
