/*
 * Implements what the hops of a proxy chain have in common: building the chain, passing connect
 * and update calls down it and passing events back up. A hop's constructor makes the next hop
 * through GetProxy, and BeginConnect subscribes to that hop's events before starting it. Connect
 * and data events are dispatched on as they are, while failures are wrapped in a new event that
 * carries its cause. The static methods share two process-wide settings objects.
 */
#include "BaseLib/VQXProxy.h"

#include "BaseLib/Delegate.h"
#include "BaseLib/Log.h"
#include "BaseLib/VQXProxyEvent.h"
#include "BaseLib/VQXProxyNone.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

Proxy_Property* VQXProxy::g_socketProperty = nullptr;
Proxy_Property* VQXProxy::g_httpProperty = nullptr;

namespace {

// Copies before deleting, so settings may be the old global object itself. Pointers to the old
// object are invalid afterwards.
void replaceSettings(Proxy_Property*& global, const Proxy_Property& settings) {
    auto* copy = new Proxy_Property(settings);
    delete global;
    global = copy;
}

// A null host gives an empty name: "[:80]" for port 80.
std::string hostAndPort(const char* host, unsigned port) {
    return "[" + std::string(host == nullptr ? "" : host) + ":" + std::to_string(port) + "]";
}

} // namespace

VQXProxy* VQXProxy::GetProxy(const char* host, unsigned short port, Proxy_Property* settings,
                             bool tls) {
    if (settings != nullptr && settings->type != PROXY_TYPE_NONE) return nullptr;
    return new VQXProxyNone(host, port, settings, tls);
}

VQXProxy* VQXProxy::GetSocketProxy(const char* host, unsigned short port, bool tls) {
    // Until SetSocketProxy is called the pointer is null, which GetProxy takes as a direct
    // connection.
    return GetProxy(host, port, g_socketProperty, tls);
}

VQXProxy* VQXProxy::GetHttpProxy(const char* host, unsigned short port, bool tls) {
    return GetProxy(host, port, g_httpProperty, tls);
}

void VQXProxy::SetSocketProxy(const Proxy_Property& settings) {
    replaceSettings(g_socketProperty, settings);
}

void VQXProxy::SetHttpProxy(const Proxy_Property& settings) {
    replaceSettings(g_httpProperty, settings);
}

VQXProxy::VQXProxy(const char* host, unsigned short port, Proxy_Property* settings, bool tls)
    : m_targetHost(host == nullptr ? nullptr : strdup(host)), m_targetPort(port), m_tls(tls) {
    if (settings == nullptr) return;
    m_settings = *settings;
    // A direct hop ends the chain: m_next stays null.
    if (m_settings.type == PROXY_TYPE_NONE) return;
    // The host may be a marker, matched in any letter case, that stands for the target's own host.
    // It has to be replaced before the next hop is built from it.
    if (m_settings.host != nullptr &&
        strcasecmp(m_settings.host, Proxy_Property::kSameAsRemote) == 0)
        m_settings.SetHost(host);
    // The next hop's target is this hop's proxy server, and m_settings.next says how to reach it.
    // m_next stays null when GetProxy returns null, which BeginConnect checks.
    m_next.reset(GetProxy(m_settings.host, m_settings.port, m_settings.next, tls));
}

VQXProxy::~VQXProxy() {
    VQ_TRACE(kLogDetail, "%p", static_cast<void*>(this));
    // The host came from strdup, so it goes back through free, not delete.
    free(m_targetHost);
}

int VQXProxy::BeginConnect() {
    if (m_next == nullptr) {
        VQ_TRACE(kLogFailure, "You need set nextproxy for tcp/ip\n");
        return 0;
    }
    // The listeners are added before the next hop starts, so that an event raised during its
    // BeginConnect already reaches this hop.
    m_next->AddListener(PROXY_EVENT_CONNECTED, new Delegate(this, &VQXProxy::OnConnectSuccess));
    m_next->AddListener(PROXY_EVENT_CONNECT_FAILED, new Delegate(this, &VQXProxy::OnConnectFailed));
    m_next->AddListener(PROXY_EVENT_DISCONNECTED, new Delegate(this, &VQXProxy::OnDisconnect));
    m_next->AddListener(PROXY_EVENT_VERIFICATION_FAILED,
                        new Delegate(this, &VQXProxy::OnProxyVerificationFailed));
    m_next->AddListener(PROXY_EVENT_DATA_RECEIVED,
                        new Delegate(this, &VQXProxy::OnDataRecvSuccess));
    m_next->AddListener(PROXY_EVENT_DATA_SENT, new Delegate(this, &VQXProxy::OnDataSendSuccess));
    return m_next->BeginConnect();
}

int VQXProxy::Update() {
    if (m_next != nullptr) m_next->Update();
    return 1;
}

void VQXProxy::OnConnectSuccess(NetEventDispatcher&, VQXEvent& event) {
    VQ_TRACE(kLogDetail, std::string());
    // Set before the dispatch, so that a listener asking IsConnected() already sees true.
    m_connected = true;
    Dispatch(event);
}

void VQXProxy::OnConnectFailed(NetEventDispatcher&, VQXEvent& event) {
    VQ_TRACE(kLogDetail, std::string());
    DispatchConsequence(PROXY_EVENT_CONNECT_FAILED, event);
}

void VQXProxy::OnDisconnect(NetEventDispatcher&, VQXEvent& event) {
    VQ_TRACE(kLogDetail, std::string());
    DispatchConsequence(PROXY_EVENT_DISCONNECTED, event);
}

void VQXProxy::OnProxyVerificationFailed(NetEventDispatcher&, VQXEvent& event) {
    VQ_TRACE(kLogDetail, std::string());
    DispatchConsequence(PROXY_EVENT_VERIFICATION_FAILED, event);
}

void VQXProxy::OnDataRecvSuccess(NetEventDispatcher&, VQXEvent& event) {
    VQ_TRACE(kLogDetail, std::string());
    // The next hop's event object goes on unwrapped, and the connected state is not touched.
    Dispatch(event);
}

void VQXProxy::OnDataSendSuccess(NetEventDispatcher&, VQXEvent& event) {
    VQ_TRACE(kLogDetail, std::string());
    Dispatch(event);
}

// Clears the flag first, so listeners see IsConnected() as false. The new event lives on the
// stack: a listener that wants to keep it needs a Clone().
void VQXProxy::DispatchConsequence(int type, VQXEvent& cause) {
    m_connected = false;
    VQXProxyEvent event(static_cast<ProxyEventType>(type));
    // The cast is unchecked: the next hop must raise these event types as VQXProxyEvent objects.
    SetNextInfo(event, static_cast<VQXProxyEvent&>(cause));
    Dispatch(event);
}

std::string VQXProxy::GetConnectInfo() const { return hostAndPort(m_targetHost, m_targetPort); }

std::string VQXProxy::GetProxyInfo() const {
    if (m_settings.type == PROXY_TYPE_NONE || m_settings.host == nullptr) return "No proxy";
    return hostAndPort(m_settings.host, m_settings.port);
}

std::string VQXProxy::GetProxyUsername() const {
    return m_settings.user == nullptr ? "" : m_settings.user;
}

std::string VQXProxy::GetProxyPassword() const {
    return m_settings.password == nullptr ? "" : m_settings.password;
}

void VQXProxy::SetNextInfo(VQXProxyEvent& event, const VQXProxyEvent& cause) const {
    // Each hop puts its proxy in front of the lower message: proxy p, port 8080 and cause
    // "refused" give "[p:8080]refused".
    event.SetErrorMessage((GetProxyInfo() + cause.ErrorMessage()).c_str());
    // Points at this hop's own member, so the pointer is good only while the hop lives, in clones
    // of the event too.
    event.SetProxyProperty(&m_settings);
    event.SetNextProxyEvent(&cause);
}

} // namespace VQBaseLib
