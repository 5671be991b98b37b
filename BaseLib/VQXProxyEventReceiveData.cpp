/*
 * Builds and duplicates the event that hands received bytes to listeners, so that a clone outlives
 * the buffer the bytes were read from.
 */
#include "BaseLib/VQXProxyEventReceiveData.h"

#include <cstring>

namespace VQBaseLib {

VQXProxyEventReceiveData::VQXProxyEventReceiveData(const char* data, int len)
    : VQXProxyEvent(PROXY_EVENT_DATA_RECEIVED) {
    if (data == nullptr || len <= 0) return;
    m_data.reset(new char[static_cast<size_t>(len) + 1]);
    memcpy(m_data.get(), data, static_cast<size_t>(len));
    m_data[len] = '\0';
    m_size = len;
}

VQXProxyEventReceiveData::VQXProxyEventReceiveData(const VQXProxyEventReceiveData& other)
    : VQXProxyEventReceiveData(other.m_data.get(), other.m_size) {
    // The delegated constructor copies only the bytes, so the base part is assigned separately.
    VQXProxyEvent::operator=(other);
    SetProxyProperty(other.GetProxyProperty());
}

VQXProxyEventReceiveData* VQXProxyEventReceiveData::Clone() const {
    return new VQXProxyEventReceiveData(*this);
}

} // namespace VQBaseLib
