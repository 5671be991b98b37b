#pragma once

#include <memory>
#include <string>

#include "BaseLib/NetEventDispatcher.h"
#include "BaseLib/ThreadSafeBlockQueue.h"
#include "Classes/network/CNetData.h"
#include "Classes/network/CNetWorkBaseEvent.h"
#include "Classes/network/NetReceiveBuffer.h"
#include "Classes/network/ProtocolTable.h"

class CMsg;

namespace VQBaseLib {
class VQXProxy;
class VQXTimer;
} // namespace VQBaseLib

// The game's one connection to its game server: a TCP stream of messages in
// both directions (see NetReceiveBuffer for the framing). Everything runs on
// the main thread: Update(), once per frame, steps the proxy, session and
// socket below, then hands each whole message to the script function
// "PressNetWorkMsg" and forwards at most one connection event (1000, 1004,
// 1005, ...) to Global::AddEvent, from where "DequeueEvent" sees it.
//
// There is no automatic reconnect. The request timer is created and updated
// but no request starts it: the connection cannot tell which message answers
// a request, so a request never times out by itself (scripts that want a
// time-out keep their own timer).
class CNetWork : public VQBaseLib::NetEventDispatcher {
public:
    static constexpr unsigned long kRequestTimeoutMs = 30000;
    // The longest request the connection carries in one message.
    static constexpr int kMaxRequest = 65535;

    CNetWork();
    ~CNetWork() override;

    // Defers the event: a clone waits in the event queue for Update(); 1.
    int Dispatch(VQBaseLib::VQXEvent& event) override;

    // Drops any current connection (and its undelivered messages and events)
    // and starts connecting to address and port; an empty address reconnects
    // to the last ones given. 1 = connecting (the outcome arrives as event 1000
    // or 1004), 0 = no connection could be set up.
    virtual int SendToCreateConnection(const std::string& address, unsigned short port);
    // Stops the connection and discards undelivered messages, events and
    // buffered bytes; the stopped proxy stays until the next connect. 1.
    int Disconnect();
    // Queues a request (at most kMaxRequest bytes) for sending on a later
    // Update(); a code other than 0 becomes the current request code.
    // 1 = queued on a connection that is connecting or connected. 0 = refused,
    // with one log line: no such connection (none made, or stopped by a
    // failure, the server or Disconnect(): "SendRequest error: session is
    // NULL!!!" in the library log), too long, or the connection's send queue
    // full (VQXSession::kMaxQueuedBytes, 8 MiB: a server that stopped reading).
    int SendReuqest(const std::string& data, NetCode code);
    int SendReuqest(const char* data, int len, NetCode code);
    // The per-frame step; 1.
    int Update();

    // The message being delivered: non-null only while "PressNetWorkMsg" runs.
    CMsg* GetMsgInterface() const { return m_currentMessage; }

    void SetServerAddr(const std::string& address) { m_serverAddress = address; }
    const std::string& GetServerAddr() const { return m_serverAddress; }
    void SetServerPort(unsigned short port) { m_serverPort = port; }
    unsigned short GetServerPort() const { return m_serverPort; }
    void SetCurrentReqOpcode(NetCode code) { m_currentRequestCode = code; }
    NetCode GetCurrentReqOpcode() const { return m_currentRequestCode; }
    void SetNeedRespOpcode(int code) { m_neededResponseCode = code; }
    int GetNeedRespOpcode() const { return m_neededResponseCode; }

    // The protocol table's layout for mode and action; null without an entry.
    const char* GetNetProtocol(unsigned char mode, unsigned char action, bool first) const {
        return m_protocols.GetNetProtocol(mode, action, first);
    }
    // Reloads the protocol table.
    void LoadNetConf() { m_protocols.LoadNetConf(); }

    // Handlers of the proxy's events and of the request timer.
    void OnConnectSuccess(VQBaseLib::NetEventDispatcher& sender, VQBaseLib::VQXEvent& event);
    void OnDataRecv(VQBaseLib::NetEventDispatcher& sender, VQBaseLib::VQXEvent& event);
    void OnSocketIoError(VQBaseLib::NetEventDispatcher& sender, VQBaseLib::VQXEvent& event);
    void OnDisconnect(VQBaseLib::NetEventDispatcher& sender, VQBaseLib::VQXEvent& event);
    void OnRequestTimeout(VQBaseLib::NetEventDispatcher& sender, VQBaseLib::VQXEvent& event);

    // Takes received stream bytes and queues the messages they complete.
    int HandleDataRecv(const char* data, int size);
    // Queues the whole messages at the start of the receive buffer; 1.
    int ProcessDataRecv() { return m_receiveBuffer.CutMessages(); }
    // Delivers one message to "PressNetWorkMsg"; 1.
    int HandleTcpResponse(const CNetData& data);
    void HandleSocketIoError();
    void HandleDisconnect();
    // Raises event 1002 for the request of code; 1.
    int HandleTcpFailedRequest(NetCode code);

    // Bytes received and not yet cut into messages.
    int GetReceiveCount() const { return m_receiveBuffer.Count(); }

private:
    // The queued connection events, owned by the queue's elements.
    using EventQueue = VQBaseLib::ThreadSafeBlockQueue<std::unique_ptr<VQBaseLib::VQXEvent>>;

    void RegisterProxyHandlers();
    void DropProxy();
    void DispatchNetEvent(EventType type, const char* reason, NetCode code = 0);
    void DeliverMessages();
    void ForwardOneEvent();
    void DiscardQueuedEvents();
    void DiscardQueuedMessages();

    ProtocolTable m_protocols;
    std::unique_ptr<VQBaseLib::VQXProxy> m_proxy;
    // The message being delivered; its bytes are freed as soon as the
    // delivery returns.
    CNetData m_currentData;
    std::string m_serverAddress;
    unsigned short m_serverPort = 0;
    std::unique_ptr<VQBaseLib::VQXTimer> m_requestTimer;
    // Whole messages cut by m_receiveBuffer; their bytes are freed by
    // DeliverMessages() or DiscardQueuedMessages().
    VQBaseLib::ThreadSafeBlockQueue<CNetData> m_dataQueue;
    NetCode m_currentRequestCode = 0;
    int m_neededResponseCode = 0;
    EventQueue m_eventQueue;
    NetReceiveBuffer m_receiveBuffer{m_dataQueue};
    CMsg* m_currentMessage = nullptr;
};

// The application's sink for the network library's log lines:
// "[<local time>] <sender>\tmsg[<level>]:<message>" to the engine log and,
// ended by "\r\n", to standard output.
void PrintfLog(VQBaseLib::NetEventDispatcher& sender, VQBaseLib::VQXEvent& event);
