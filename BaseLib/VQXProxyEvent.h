#pragma once

#include "BaseLib/VQXEvent.h"

#include <memory>

namespace VQBaseLib {

class Proxy_Property;

// Event types a proxy hop dispatches.
enum ProxyEventType {
    PROXY_EVENT_CONNECTED = 0,
    PROXY_EVENT_CONNECT_FAILED = 1,
    PROXY_EVENT_DISCONNECTED = 2,
    PROXY_EVENT_VERIFICATION_FAILED = 3,
    PROXY_EVENT_DATA_SENT = 4,
    PROXY_EVENT_DATA_RECEIVED = 5,
};

// What a hop reports: a socket error code, a message, the lower hop's event that caused it
// (owned) and the settings of the hop that raised it (not owned).
class VQXProxyEvent : public VQXEvent {
public:
    explicit VQXProxyEvent(ProxyEventType type);
    VQXProxyEvent(const VQXProxyEvent& other);
    ~VQXProxyEvent() override;
    // Copies the message and the error code, and deep-copies the chain of causes.
    VQXProxyEvent& operator=(const VQXProxyEvent& other);

    VQXProxyEvent* Clone() const override;

    int SocketErrorCode() const { return m_socketErrorCode; }
    void SetSocketErrorCode(int code) { m_socketErrorCode = code; }
    // Never null: "" when unset.
    const char* ErrorMessage() const;
    // Stores a copy of message.
    void SetErrorMessage(const char* message);
    // The cause, owned by this event; null when there is none.
    const VQXProxyEvent* NextLeventProxyEvent() const { return m_next.get(); }
    // Stores a copy of cause (with its own causes), or none for null.
    void SetNextProxyEvent(const VQXProxyEvent* cause);
    const Proxy_Property* GetProxyProperty() const { return m_property; }
    void SetProxyProperty(const Proxy_Property* property) { m_property = property; }

private:
    int m_socketErrorCode = 0;
    char* m_message = nullptr;
    std::unique_ptr<VQXProxyEvent> m_next;
    const Proxy_Property* m_property = nullptr;
};

} // namespace VQBaseLib
