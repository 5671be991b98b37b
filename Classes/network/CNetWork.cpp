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
    LuaCallOutcome outcome = CallLuaFunUnlogged("PressNetWorkMsg", {});
    if (!outcome.ran) eng::log("[LUA ERROR] %s", outcome.error.c_str());
}

} // namespace

CNetWork::CNetWork() : m_requestTimer(new VQBaseLib::VQXTimer(kRequestTimeoutMs)) {
    m_requestTimer->AddListener(VQBaseLib::VQXTimer::kTimerEvent,
                                new Delegate(this, &CNetWork::OnRequestTimeout));
    VQBaseLib::Log::SetLogLevel(VQBaseLib::kLogSilent);
    // The log keeps its first listener for good; a later connection object
    // finds PrintfLog already there.
    VQBaseLib::VQXSingleton<VQBaseLib::Log>::Instance().AddListener(
        VQBaseLib::LogEvent::kLogEvent,
        new Delegate(new VQBaseLib::GlobalFuncWraper<decltype(&PrintfLog)>(&PrintfLog)));
    LoadNetConf();
}

CNetWork::~CNetWork() {
    Disconnect();
    delete m_proxy;
    m_proxy = nullptr;
}

int CNetWork::Dispatch(VQXEvent& event) {
    m_eventQueue.Enqueue(event.Clone());
    return 1;
}

int CNetWork::SendToCreateConnection(const std::string& address, unsigned short port) {
    if (m_proxy) {
        Disconnect();
        delete m_proxy;
        m_proxy = nullptr;
    }
    if (!address.empty()) {
        m_serverAddress = address;
        m_serverPort = port;
    }
    m_proxy = VQBaseLib::VQXProxy::GetSocketProxy(m_serverAddress.c_str(), m_serverPort, false);
    if (!m_proxy) return 0;
    RegisterProxyHandlers();
    return m_proxy->BeginConnect();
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
    if (m_proxy) m_proxy->BeginDisconnect();
    DiscardQueuedEvents();
    DiscardQueuedMessages();
    m_receiveBuffer.Clear();
    return 1;
}

void CNetWork::DiscardQueuedEvents() {
    VQXEvent* event = nullptr;
    while (m_eventQueue.Dequeue(event, 0) == 0)
        delete event;
}

void CNetWork::DiscardQueuedMessages() {
    CNetData data;
    while (m_dataQueue.Dequeue(data, 0) == 0)
        delete[] data.data;
}

int CNetWork::SendReuqest(const std::string& data, NetCode code) {
    // A longer text is refused as a whole, whatever its length.
    int len = data.size() > static_cast<size_t>(kMaxRequest) ? kMaxRequest + 1
                                                             : static_cast<int>(data.size());
    return SendReuqest(data.data(), len, code);
}

int CNetWork::SendReuqest(const char* data, int len, NetCode code) {
    if (code != 0) m_currentRequestCode = code;
    if (!m_proxy) {
        VQ_TRACE(VQBaseLib::kLogFailure, "SendRequest error: session is NULL!!!");
        return 0;
    }
    if (len < 0 || len > kMaxRequest || (!data && len > 0)) {
        eng::log("[qvr]SendRequest error: a request holds 0 to %d bytes, refused", kMaxRequest);
        return 0;
    }
    m_proxy->BeginSend(data, static_cast<unsigned int>(len));
    return 1;
}

int CNetWork::Update() {
    m_requestTimer->Update();
    if (m_proxy) m_proxy->Update();
    DeliverMessages();
    ForwardOneEvent();
    return 1;
}

void CNetWork::DeliverMessages() {
    while (m_dataQueue.Dequeue(m_currentData, 0) == 0) {
        HandleTcpResponse(m_currentData);
        delete[] m_currentData.data;
        m_currentData = CNetData();
    }
}

void CNetWork::ForwardOneEvent() {
    VQXEvent* event = nullptr;
    if (m_eventQueue.Dequeue(event, 0) != 0) return;
    sGlobal()->AddEvent(event->GetType(), 0);
    delete event;
}

int CNetWork::HandleTcpResponse(const CNetData& data) {
    m_currentMessage = CMsg::CreateMsg(data.data, static_cast<unsigned int>(data.length));
    CallPressNetWorkMsg();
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
    std::snprintf(text, sizeof text, "[%s] %s\tmsg[%d]:%s", time, line->GetSender().c_str(),
                  line->GetLevel(), line->GetErrorMsg().c_str());
    eng::log("%s", text);
    std::printf("%s\r\n", text);
}
