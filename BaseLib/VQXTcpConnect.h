#pragma once

#include "BaseLib/VQXConnect.h"

#include <openssl/ssl.h>

#include <memory>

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
    // One TLS step after the TCP connect; 1 = established, 0 = not yet or failed. Every line of
    // the TLS connect is written here, under this function's name.
    int ConnectBySSL();
    // False for null; true when every character is a digit or '.', the empty text included.
    static bool IsIpAddress(const char* text);

private:
    // Sets TLS up and starts the handshake worker: null, or the failed step's name for the log
    // line (the TLS objects are kept until the line has read the TLS library's error).
    const char* StartHandshake();
    bool ExpectPeer();
    // True when the server's certificate verified against the CA file.
    bool PeerVerified() const;
    void ReleaseTls();
    void StopHandshake();

    SSL* m_tls = nullptr;
    SSL_CTX* m_tlsContext = nullptr;
    X509_STORE* m_certStore = nullptr;
    std::unique_ptr<SSLConnectUtility> m_handshake;
    bool m_tlsFailed = false;
    bool m_connected = false;
};

} // namespace VQBaseLib
