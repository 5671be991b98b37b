#pragma once

#include "BaseLib/VQXProxy.h"

#include <memory>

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
    // Queues a copy of the bytes on the session; any thread. SEND_QUEUED while the session is
    // connecting or connected. Otherwise the block is dropped: SEND_NO_SESSION without a
    // session or with a stopped one ("Session is NULL."; a stopped session clears its queue
    // when it starts again, so nothing would write it), SEND_TOO_LONG over kMaxSend bytes,
    // SEND_QUEUE_FULL past the session's VQXSession::kMaxQueuedBytes.
    SendResult BeginSend(const char* data, unsigned int len) override;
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

    // The session, owned by the hop; null before the first connect.
    VQXSessionTcp* GetSession() const { return m_session.get(); }

private:
    void ListenToSession();
    bool SessionRuns();
    void DispatchOwn(VQXProxyEvent& event);

    std::unique_ptr<VQXSessionTcp> m_session;
};

} // namespace VQBaseLib
