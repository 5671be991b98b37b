#pragma once

#include "BaseLib/VQXConnect.h"

#include <openssl/ssl.h>

namespace VQBaseLib {

class SSLConnectUtility;

// A TCP connection, optionally with TLS on top. The TLS handshake runs on a worker thread; the
// server's certificate must verify against the CA file of the Configuration and name the host
// connected to (DNS name or IP address), whatever the force-trust value.
class VQXTcpConnect : public VQXConnect {
public:
    VQXTcpConnect();
    VQXTcpConnect(const char* host, int port);
    // Unblocks and ends a running handshake before anything is freed.
    ~VQXTcpConnect() override;

    // A new TCP socket, plain type, TLS state cleared; 1 = created, 0 = not.
    int CreateSocket() override;
    // Ends TLS (a blocked handshake is unblocked by shutting the socket down) and closes.
    int CloseSocket() override;
    int Connect() override;
    int Listen(int backlog) override;
    VQXConnect* Accept(char** address, int* port) override;
    int SendData() override;
    int RecvData(char** out) override;
    // 3 when the TLS set-up or the certificate check failed, else the socket's state.
    int GetNonBlockConnectState() override;

    // Loads the configured CA file into the certificate store; true = loaded.
    bool LoadCAFromBuffer();
    // One TLS step after the TCP connect; 1 = established, 0 = not yet or failed.
    int ConnectBySSL();
    // False for null; true when every character is a digit or '.', the empty text included.
    static bool IsIpAddress(const char* text);

private:
    int StartHandshake();
    bool ExpectPeer();
    int FinishHandshake();
    // Marks TLS failed when the server's certificate did not verify; true then.
    bool RejectUnverifiedPeer();
    void FailTls(const char* step);
    void ReleaseTls();
    void StopHandshake();

    SSL* m_tls = nullptr;
    SSL_CTX* m_tlsContext = nullptr;
    X509_STORE* m_certStore = nullptr;
    SSLConnectUtility* m_handshake = nullptr;
    bool m_tlsFailed = false;
    bool m_connected = false;
};

} // namespace VQBaseLib
