#pragma once

#include "BaseLib/NetEventDispatcher.h"
#include "BaseLib/ProxyProperty.h"
#include "BaseLib/SendResult.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VQBaseLib {

class VQXProxyEvent;

// One hop of a proxy chain: connects towards a target host and port, either directly or
// through the next hop, sends byte blocks, must be updated regularly and reports connect,
// data, disconnect and errors as VQXProxyEvents dispatched on the updating thread.
class VQXProxy : public NetEventDispatcher {
public:
    // A new hop for settings (null or type 0: direct); the caller owns it and deletes it
    // (hold it in a std::unique_ptr). Null for any proxy kind, none of which is available.
    static VQXProxy* GetProxy(const char* host, unsigned short port, Proxy_Property* settings,
                              bool tls);
    // GetProxy with the process-wide socket or HTTP settings.
    static VQXProxy* GetSocketProxy(const char* host, unsigned short port, bool tls);
    static VQXProxy* GetHttpProxy(const char* host, unsigned short port, bool tls);
    // Replace the process-wide settings with a copy; main thread only.
    static void SetSocketProxy(const Proxy_Property& settings);
    static void SetHttpProxy(const Proxy_Property& settings);

    // Copies host, port and settings (when given); a proxy kind gets its next hop here.
    VQXProxy(const char* host, unsigned short port, Proxy_Property* settings, bool tls);
    ~VQXProxy() override;

    // The next hop's result, or 0 without one ("You need set nextproxy for tcp/ip\n").
    virtual int BeginConnect();
    // Queues a copy of len bytes at data (at most 65,535); the caller keeps its bytes.
    // SEND_QUEUED, or why the block was dropped.
    virtual SendResult BeginSend(const char* data, unsigned int len) = 0;
    virtual int BeginDisconnect() = 0;
    // One step of the chain; 1.
    virtual int Update();
    virtual void OnConnectSuccess(NetEventDispatcher& sender, VQXEvent& event);
    virtual void OnConnectFailed(NetEventDispatcher& sender, VQXEvent& event);
    virtual void OnDisconnect(NetEventDispatcher& sender, VQXEvent& event);
    virtual void OnProxyVerificationFailed(NetEventDispatcher& sender, VQXEvent& event);
    virtual void OnDataRecvSuccess(NetEventDispatcher& sender, VQXEvent& event);
    virtual void OnDataSendSuccess(NetEventDispatcher& sender, VQXEvent& event);

    // "[host:port]" of the target.
    std::string GetConnectInfo() const;
    // "[host:port]" of the proxy server, or "No proxy".
    std::string GetProxyInfo() const;
    std::string GetProxyUsername() const;
    std::string GetProxyPassword() const;
    // Makes event the consequence of cause on this hop: message, settings and a copy of cause.
    void SetNextInfo(VQXProxyEvent& event, const VQXProxyEvent& cause) const;

    bool IsConnected() const { return m_connected; }

    // Process-wide settings, null until set.
    static Proxy_Property* g_socketProperty;
    static Proxy_Property* g_httpProperty;

protected:
    // Dispatches a new event of type on this hop as the consequence of cause.
    void DispatchConsequence(int type, VQXEvent& cause);

    char* m_targetHost = nullptr;
    uint16_t m_targetPort = 0;
    bool m_connected = false;
    Proxy_Property m_settings;
    std::unique_ptr<VQXProxy> m_next;
    bool m_tls = false;
};

} // namespace VQBaseLib
