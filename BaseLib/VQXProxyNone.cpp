/*
 * Connects straight to the target by turning proxy calls into session calls and session events
 * into proxy events. BeginConnect creates or restarts one session, and Update steps it. What the
 * session raises during a step reaches the OnTcp handlers, which set m_connected where the
 * connection changes and pass a proxy event on through DispatchOwn. BeginSend goes by the
 * session's state, not by m_connected.
 */
#include "BaseLib/VQXProxyNone.h"

#include "BaseLib/ByteBuffer.h"
#include "BaseLib/Delegate.h"
#include "BaseLib/Log.h"
#include "BaseLib/VQXConnect.h"
#include "BaseLib/VQXProxyEvent.h"
#include "BaseLib/VQXProxyEventReceiveData.h"
#include "BaseLib/VQXSessionEvent.h"
#include "BaseLib/VQXSessionEventDataRecv.h"
#include "BaseLib/VQXSessionTcp.h"

namespace VQBaseLib {

VQXProxyNone::VQXProxyNone(const char* host, unsigned short port, Proxy_Property* settings,
                           bool tls)
    : VQXProxy(host, port, settings, tls) {}

VQXProxyNone::~VQXProxyNone() = default;

int VQXProxyNone::BeginConnect() { return InitSession(m_targetHost, m_targetPort); }

int VQXProxyNone::InitSession(const char* host, unsigned short port) {
    _Session_Property property(host, port, m_tls ? SOCKET_TYPE_TLS : SOCKET_TYPE_TCP, 0);
    // An existing session keeps its listeners, so it is only given the new target. Stop has to
    // come before Start, which does nothing unless the session is Idle.
    if (m_session != nullptr) {
        m_session->SetProperty(property);
        m_session->Stop();
    } else {
        m_session = std::make_unique<VQXSessionTcp>(property);
        if (m_session->GetState() == SESSION_STATE_ERROR) {
            // A session without a connection can never run; the next connect builds a new one.
            m_session.reset();
            return 0;
        }
        ListenToSession();
    }
    m_session->Start();
    return 1;
}

void VQXProxyNone::ListenToSession() {
    m_session->AddListener(SESSION_EVENT_CONNECT_SUCCESS,
                           new Delegate(this, &VQXProxyNone::OnTcpConnectSuccess));
    m_session->AddListener(SESSION_EVENT_DATA_RECV,
                           new Delegate(this, &VQXProxyNone::OnTcpDataRecv));
    m_session->AddListener(SESSION_EVENT_IO_ERROR,
                           new Delegate(this, &VQXProxyNone::OnTcpSocketIoError));
    m_session->AddListener(SESSION_EVENT_DISCONNECT,
                           new Delegate(this, &VQXProxyNone::OnTcpDisconnect));
    m_session->AddListener(SESSION_EVENT_SEND_COMPLETE,
                           new Delegate(this, &VQXProxyNone::OnTcpSendComplete));
}

SendResult VQXProxyNone::BeginSend(const char* data, unsigned int len) {
    if (!SessionRuns()) {
        VQ_TRACE(kLogNotable, "Session is NULL.");
        return SEND_NO_SESSION;
    }
    // A block of 65535 bytes passes; one of 65536 is refused before a copy is made.
    if (len > kMaxSend) {
        VQ_TRACE(kLogFailure, "[Len: %u] longer than one packet, dropped.", len);
        return SEND_TOO_LONG;
    }
    return m_session->PushSendPacket(
        std::make_unique<ByteBuffer>(reinterpret_cast<const unsigned char*>(data), len));
}

// Init counts as running, so a block pushed while connecting waits in the queue and is written
// once the session is Active.
bool VQXProxyNone::SessionRuns() {
    if (m_session == nullptr) return false;
    // Read once, so that both comparisons judge the same state.
    int state = m_session->GetState();
    return state == SESSION_STATE_INIT || state == SESSION_STATE_ACTIVE;
}

int VQXProxyNone::BeginDisconnect() {
    // Stop raises no session event, so a disconnect asked for here sends listeners no
    // PROXY_EVENT_DISCONNECTED.
    if (m_session != nullptr) m_session->Stop();
    return 0;
}

int VQXProxyNone::Update() {
    if (m_session != nullptr) m_session->Run();
    return 1;
}

void VQXProxyNone::OnTcpConnectSuccess(NetEventDispatcher&, VQXEvent&) {
    m_connected = true;
    VQXProxyEvent event(PROXY_EVENT_CONNECTED);
    DispatchOwn(event);
}

void VQXProxyNone::OnTcpSocketIoError(NetEventDispatcher&, VQXEvent& cause) {
    m_connected = false;
    VQXProxyEvent event(PROXY_EVENT_CONNECT_FAILED);
    event.SetErrorMessage("VQXProxyNone::OnSocketIoError");
    event.SetSocketErrorCode(static_cast<VQXSessionEvent&>(cause).GetErrorCode());
    DispatchOwn(event);
}

void VQXProxyNone::OnTcpDisconnect(NetEventDispatcher&, VQXEvent&) {
    m_connected = false;
    VQXProxyEvent event(PROXY_EVENT_DISCONNECTED);
    event.SetErrorMessage("VQXProxyNone::OnDisconnect");
    DispatchOwn(event);
}

void VQXProxyNone::OnTcpSendComplete(NetEventDispatcher&, VQXEvent&) {
    VQXProxyEvent event(PROXY_EVENT_DATA_SENT);
    event.SetErrorMessage("VQXProxyNone::OnTcpSendComplete");
    DispatchOwn(event);
}

void VQXProxyNone::OnTcpDataRecv(NetEventDispatcher&, VQXEvent& cause) {
    const ByteBuffer* data = static_cast<VQXSessionEventDataRecv&>(cause).GetData();
    // The event copies the bytes, because the buffer belongs to the session's event and is
    // destroyed with it.
    VQXProxyEventReceiveData event(reinterpret_cast<const char*>(data->contents()),
                                   static_cast<int>(data->size()));
    DispatchOwn(event);
}

// Attaches this hop's settings before dispatch, so that listeners find them on the event.
void VQXProxyNone::DispatchOwn(VQXProxyEvent& event) {
    event.SetProxyProperty(&m_settings);
    Dispatch(event);
}

} // namespace VQBaseLib
