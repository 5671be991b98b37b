#pragma once

#include <string>

#include "BaseLib/VQXEvent.h"
#include "Classes/network/CNetData.h"

// Connection events of the game-server connection, as the scripts receive
// them through "DequeueEvent".
enum EventType {
    NET_EVENT_CONNECTED = 1000,
    NET_EVENT_REQUEST_FAILED = 1002,
    NET_EVENT_REQUEST_TIMEOUT = 1003,
    NET_EVENT_SOCKET_IO_ERROR = 1004,
    NET_EVENT_REMOTE_DISCONNECT = 1005,
};

// One connection event with the request it concerns and why it happened.
// The error name and the original data are carried but never filled here.
class CNetWorkBaseEvent : public VQBaseLib::VQXEvent {
public:
    explicit CNetWorkBaseEvent(EventType type) : VQXEvent(type) {}
    CNetWorkBaseEvent(const CNetWorkBaseEvent&) = default;
    // Copies the four fields; the type stays.
    CNetWorkBaseEvent& operator=(const CNetWorkBaseEvent& other);
    CNetWorkBaseEvent* Clone() const override;

    NetCode GetNetCode() const { return m_netCode; }
    void SetNetCode(NetCode code) { m_netCode = code; }
    const std::string& GetErrName() const { return m_errName; }
    void SetErrName(const std::string& name) { m_errName = name; }
    const std::string& GetOriginalData() const { return m_originalData; }
    void SetOriginalData(const std::string& data) { m_originalData = data; }
    const std::string& GetErrReason() const { return m_errReason; }
    void SetErrReason(const std::string& reason) { m_errReason = reason; }

private:
    NetCode m_netCode = 0;
    std::string m_errName;
    std::string m_originalData;
    std::string m_errReason;
};
