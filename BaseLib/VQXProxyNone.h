#pragma once

#include "BaseLib/VQXProxy.h"

namespace VQBaseLib {

class VQXSessionTcp;

// The direct hop: one TCP (or TLS) session to the target, stepped by Update().
class VQXProxyNone : public VQXProxy {
public:
    // Longest block BeginSend takes: one packet of the connection.
    static constexpr unsigned int kMaxSend = 65535;

    // No session until the first BeginConnect.
    VQXProxyNone(const char* host, unsigned short port, Proxy_Property* settings, bool tls);
    ~VQXProxyNone() override;

    // Creates or restarts the session; 1 = connecting, 0 = the session cannot be set up.
    int BeginConnect() override;
    // Queues a copy of the bytes on the session; any thread. Without a session ("Session is
    // NULL.") or over kMaxSend bytes the block is dropped. 0.
    int BeginSend(const char* data, unsigned int len) override;
    // Stops the session (Idle, queues freed, socket closed); 0.
    int BeginDisconnect() override;
    // One step of the session; 1.
    int Update() override;

    // Points the session at host and port and starts it; 1, or 0 when it cannot be set up
    // (no session is kept then).
    int InitSession(const char* host, unsigned short port);

    void OnTcpConnectSuccess(NetEventDispatcher& sender, VQXEvent& event);
    void OnTcpSocketIoError(NetEventDispatcher& sender, VQXEvent& event);
    void OnTcpDisconnect(NetEventDispatcher& sender, VQXEvent& event);
    void OnTcpSendComplete(NetEventDispatcher& sender, VQXEvent& event);
    void OnTcpDataRecv(NetEventDispatcher& sender, VQXEvent& event);

    VQXSessionTcp* GetSession() const { return m_session; }

private:
    void ListenToSession();
    void DispatchOwn(VQXProxyEvent& event);

    VQXSessionTcp* m_session = nullptr;
};

} // namespace VQBaseLib
