/*
 * Manages the memory of a proxy event, where each event owns its message and a copy of its cause.
 * Clone uses the copy constructor, which hands over to assignment, and that clones the causes down
 * the chain.
 */
#include "BaseLib/VQXProxyEvent.h"

#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

VQXProxyEvent::VQXProxyEvent(ProxyEventType type) : VQXEvent(type) {}

// The settings pointer is taken over here because assignment leaves m_property alone.
VQXProxyEvent::VQXProxyEvent(const VQXProxyEvent& other)
    : VQXEvent(other), m_property(other.m_property) {
    *this = other;
}

VQXProxyEvent::~VQXProxyEvent() { free(m_message); }

VQXProxyEvent& VQXProxyEvent::operator=(const VQXProxyEvent& other) {
    if (this == &other) return *this;
    SetErrorMessage(other.m_message);
    m_socketErrorCode = other.m_socketErrorCode;
    SetNextProxyEvent(other.m_next.get());
    return *this;
}

VQXProxyEvent* VQXProxyEvent::Clone() const { return new VQXProxyEvent(*this); }

const char* VQXProxyEvent::ErrorMessage() const { return m_message == nullptr ? "" : m_message; }

void VQXProxyEvent::SetErrorMessage(const char* message) {
    // Copied before the free, so message may be this event's own ErrorMessage().
    char* copy = message == nullptr ? nullptr : strdup(message);
    free(m_message);
    m_message = copy;
}

void VQXProxyEvent::SetNextProxyEvent(const VQXProxyEvent* cause) {
    // Copied before the old cause goes: cause may be part of the old chain.
    m_next.reset(cause == nullptr ? nullptr : cause->Clone());
}

} // namespace VQBaseLib
