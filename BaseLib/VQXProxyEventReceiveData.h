#pragma once

#include "BaseLib/VQXProxyEvent.h"

#include <memory>

namespace VQBaseLib {

// Bytes a hop received (type 5): an owned copy followed by one zero byte, null when empty.
class VQXProxyEventReceiveData : public VQXProxyEvent {
public:
    // A copy of len bytes at data; no data and size 0 for len <= 0.
    VQXProxyEventReceiveData(const char* data, int len);
    VQXProxyEventReceiveData(const VQXProxyEventReceiveData& other);
    VQXProxyEventReceiveData& operator=(const VQXProxyEventReceiveData&) = delete;

    VQXProxyEventReceiveData* Clone() const override;

    // The event's own copy; null when empty.
    const char* GetData() const { return m_data.get(); }
    int GetSize() const { return m_size; }

private:
    std::unique_ptr<char[]> m_data;
    int m_size = 0;
};

} // namespace VQBaseLib
