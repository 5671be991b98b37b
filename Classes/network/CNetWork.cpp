/*
 * Runs the game-server connection by collecting what the proxy reports and handing it on once per
 * frame. Proxy events reach the On... handlers: received bytes go through the receive buffer into
 * the message queue, while state changes become events in a second queue. Update() steps the proxy
 * first and then empties the message queue into the script and forwards one event. Disconnect()
 * clears both queues and the buffer, so an event that reports a failure has to be queued after it.
 */
#include "Classes/network/CNetWork.h"

#include <cstdio>
#include <ctime>

#include "BaseLib/Delegate.h"
#include "BaseLib/GlobalFuncWraper.h"
#include "BaseLib/Log.h"
#include "BaseLib/LogEvent.h"
#include "BaseLib/VQXProxy.h"
#include "BaseLib/VQXProxyEvent.h"
#include "BaseLib/VQXProxyEventReceiveData.h"
#include "BaseLib/VQXSession.h"
#include "BaseLib/VQXTimer.h"
#include "Classes/CMsg.h"
#include "Classes/CallLuaFun.h"
#include "Classes/Global.h"
#include "Classes/network/CNetWorkBaseEvent.h"
#include "engine/base/Log.h"

using VQBaseLib::Delegate;
using VQBaseLib::NetEventDispatcher;
using VQBaseLib::VQXEvent;

namespace {

// "PressNetWorkMsg"(), once per server message: no call line, a failure
// logged with the script's traceback.
void CallPressNetWorkMsg() {
    // A failing script call is logged and goes no further, so the messages still queued are
    // delivered after it.
    LuaCallOutcome outcome = CallLuaFunUnlogged("PressNetWorkMsg", {});
    if (!outcome.ran) eng::log("[LUA ERROR] %s", outcome.error.c_str());
}

} // namespace

CNetWork::CNetWork() : m_requestTimer(std::make_unique<VQBaseLib::VQXTimer>(kRequestTimeoutMs)) {
    m_requestTimer->AddListener(VQBaseLib::VQXTimer::kTimerEvent,
                                new Delegate(this, &CNetWork::OnRequestTimeout));
    // This overwrites the level set before the connection was made; a level wanted by the scripts
    // has to be set afterwards.
    VQBaseLib::Log::SetLogLevel(VQBaseLib::kLogSilent);
    // The log keeps its first listener for good; a later connection object
    // finds PrintfLog already there.
    VQBaseLib::VQXSingleton<VQBaseLib::Log>::Instance().AddListener(
        VQBaseLib::LogEvent::kLogEvent,
        new Delegate(new VQBaseLib::GlobalFuncWraper<decltype(&PrintfLog)>(&PrintfLog)));
    LoadNetConf();
}

// Members are destroyed in reverse order of declaration, so the queues and the receive buffer,
// declared after m_proxy, would go first. Dropping the proxy here keeps its handlers from reaching
// destroyed members.
CNetWork::~CNetWork() { DropProxy(); }

int CNetWork::Dispatch(VQXEvent& event) {
    // The queue needs its own copy because the caller's event may be a local variable, as in
    // DispatchNetEvent(), and is gone before Update() reads it.
    m_eventQueue.Enqueue(std::unique_ptr<VQXEvent>(event.Clone()));
    return 1;
}

int CNetWork::SendToCreateConnection(const std::string& address, unsigned short port) {
    if (m_proxy) DropProxy();
    // Address and port are replaced together: an empty address ignores the port argument too, so
    // ("", 0) reconnects to the stored pair.
    if (!address.empty()) {
        m_serverAddress = address;
        m_serverPort = port;
    }
    m_proxy.reset(
        VQBaseLib::VQXProxy::GetSocketProxy(m_serverAddress.c_str(), m_serverPort, false));
    // The new address is already stored here, so a later reconnect without an address tries it
    // again.
    if (!m_proxy) return 0;
    RegisterProxyHandlers();
    return m_proxy->BeginConnect();
}

// The proxy goes before the queues its handlers fill.
void CNetWork::DropProxy() {
    Disconnect();
    m_proxy.reset();
}

void CNetWork::RegisterProxyHandlers() {
    using namespace VQBaseLib;
    m_proxy->AddListener(PROXY_EVENT_CONNECTED, new Delegate(this, &CNetWork::OnConnectSuccess));
    m_proxy->AddListener(PROXY_EVENT_DATA_RECEIVED, new Delegate(this, &CNetWork::OnDataRecv));
    m_proxy->AddListener(PROXY_EVENT_CONNECT_FAILED,
                         new Delegate(this, &CNetWork::OnSocketIoError));
    m_proxy->AddListener(PROXY_EVENT_VERIFICATION_FAILED,
                         new Delegate(this, &CNetWork::OnSocketIoError));
    m_proxy->AddListener(PROXY_EVENT_DISCONNECTED, new Delegate(this, &CNetWork::OnDisconnect));
}

int CNetWork::Disconnect() {
    // The proxy is stopped before the discarding, so whatever it still queues during this call is
    // thrown away as well.
    if (m_proxy) m_proxy->BeginDisconnect();
    DiscardQueuedEvents();
    DiscardQueuedMessages();
    m_receiveBuffer.Clear();
    return 1;
}

void CNetWork::DiscardQueuedEvents() {
    std::unique_ptr<VQXEvent> event;
    // A result of 0 means that an element was taken; any other ends the loop.
    while (m_eventQueue.Dequeue(event, 0) == 0)
        event.reset();
}

void CNetWork::DiscardQueuedMessages() {
    CNetData data;
    while (m_dataQueue.Dequeue(data, 0) == 0)
        delete[] data.data;
}

// The length is capped before it becomes an int. On a 64-bit platform a size of 4,294,967,297
// would otherwise shrink to 1 and pass the check; capped to 65,536 it is refused.
int CNetWork::SendReuqest(const std::string& data, NetCode code) {
    // A longer text is refused as a whole, whatever its length.
    int len = data.size() > static_cast<size_t>(kMaxRequest) ? kMaxRequest + 1
                                                             : static_cast<int>(data.size());
    return SendReuqest(data.data(), len, code);
}

int CNetWork::SendReuqest(const char* data, int len, NetCode code) {
    using namespace VQBaseLib;
    // The code is stored before the checks below, so a refused request changes it too.
    if (code != 0) m_currentRequestCode = code;
    SendResult result = SEND_NO_SESSION;
    if (m_proxy) {
        // Null data is accepted only with length 0.
        bool fits = len >= 0 && len <= kMaxRequest && (data || len == 0);
        result = fits ? m_proxy->BeginSend(data, static_cast<unsigned int>(len)) : SEND_TOO_LONG;
    }
    if (result == SEND_QUEUED) return 1;
    if (result == SEND_TOO_LONG) {
        eng::log("[qvr]SendRequest error: a request holds 0 to %d bytes, refused", kMaxRequest);
    } else if (result == SEND_QUEUE_FULL) {
        eng::log("[qvr]SendRequest error: the send queue is full "
                 "(at most %zu bytes wait for the server), refused",
                 VQXSession::kMaxQueuedBytes);
    } else {
        VQ_TRACE(kLogFailure, "SendRequest error: session is NULL!!!");
    }
    return 0;
}

int CNetWork::Update() {
    m_requestTimer->Update();
    // The proxy runs before the delivery, so messages it completes now reach the script in the
    // same frame. It has also returned by then, so a script that connects again during the
    // delivery does not destroy a proxy that is still running.
    if (m_proxy) m_proxy->Update();
    DeliverMessages();
    ForwardOneEvent();
    return 1;
}

void CNetWork::DeliverMessages() {
    while (m_dataQueue.Dequeue(m_currentData, 0) == 0) {
        // Takes ownership for this round of the loop: the bytes outlive HandleTcpResponse() and
        // are freed on leaving the block.
        std::unique_ptr<char[]> bytes(m_currentData.data);
        HandleTcpResponse(m_currentData);
        m_currentData = CNetData();
    }
}

void CNetWork::ForwardOneEvent() {
    std::unique_ptr<VQXEvent> event;
    // Three waiting events take three updates to pass on. Global receives the type with a 0; the
    // event's code and reason stay behind and are freed with it.
    if (m_eventQueue.Dequeue(event, 0) == 0) sGlobal()->AddEvent(event->GetType(), 0);
}

int CNetWork::HandleTcpResponse(const CNetData& data) {
    m_currentMessage = CMsg::CreateMsg(data.data, static_cast<unsigned int>(data.length));
    CallPressNetWorkMsg();
    // The script is called even when no message could be created, and then GetMsgInterface()
    // returns null, hence the check.
    if (m_currentMessage) m_currentMessage->Release();
    m_currentMessage = nullptr;
    return 1;
}

void CNetWork::OnConnectSuccess(NetEventDispatcher&, VQXEvent&) {
    DispatchNetEvent(NET_EVENT_CONNECTED, "");
}

void CNetWork::OnDataRecv(NetEventDispatcher&, VQXEvent& event) {
    auto* received = dynamic_cast<VQBaseLib::VQXProxyEventReceiveData*>(&event);
    if (received) HandleDataRecv(received->GetData(), received->GetSize());
}

void CNetWork::OnSocketIoError(NetEventDispatcher&, VQXEvent&) { HandleSocketIoError(); }

void CNetWork::OnDisconnect(NetEventDispatcher&, VQXEvent&) { HandleDisconnect(); }

void CNetWork::OnRequestTimeout(NetEventDispatcher&, VQXEvent&) {
    // Saved before the reset, so that the event still names the request that timed out.
    NetCode code = m_currentRequestCode;
    m_currentRequestCode = 0;
    m_neededResponseCode = 0;
    m_requestTimer->Stop();
    DispatchNetEvent(NET_EVENT_REQUEST_TIMEOUT, "network time out", code);
}

int CNetWork::HandleDataRecv(const char* data, int size) {
    // Appending cuts every message the bytes complete.
    if (data && size > 0) m_receiveBuffer.Append(data, size);
    return 1;
}

void CNetWork::HandleSocketIoError() {
    VQ_TRACE(VQBaseLib::kLogNotable, "Socket IO error.");
    // Disconnect() empties the event queue, so it must come before the dispatch; the other way
    // round the scripts would not see event 1004. HandleDisconnect() keeps the same order for
    // 1005.
    Disconnect();
    DispatchNetEvent(NET_EVENT_SOCKET_IO_ERROR, "Socket IO error");
}

void CNetWork::HandleDisconnect() {
    Disconnect();
    DispatchNetEvent(NET_EVENT_REMOTE_DISCONNECT, "Remote server disconnect");
}

int CNetWork::HandleTcpFailedRequest(NetCode code) {
    DispatchNetEvent(NET_EVENT_REQUEST_FAILED, "", code);
    return 1;
}

void CNetWork::DispatchNetEvent(EventType type, const char* reason, NetCode code) {
    CNetWorkBaseEvent event(type);
    event.SetNetCode(code);
    event.SetErrReason(reason);
    Dispatch(event);
}

void PrintfLog(NetEventDispatcher&, VQXEvent& event) {
    auto* line = dynamic_cast<VQBaseLib::LogEvent*>(&event);
    if (!line) return;
    char time[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
    char text[10240];
    // A line longer than 10,239 characters is cut here.
    std::snprintf(text, sizeof text, "[%s] %s\tmsg[%d]:%s", time, line->GetSender().c_str(),
                  line->GetLevel(), line->GetErrorMsg().c_str());
    // The text goes in as an argument, so a percent sign in it is not read as a format.
    eng::log("%s", text);
    std::printf("%s\r\n", text);
}
