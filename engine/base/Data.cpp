/*
 * Hands a byte buffer from owner to owner and keeps the size at 0 whenever the pointer is null.
 */
#include "engine/base/Data.h"

#include <utility>

namespace eng {

// The size tests m_bytes, as the parameter is already moved from; this relies on m_bytes being
// declared before m_size.
Data::Data(std::unique_ptr<unsigned char[]> bytes, size_t size)
    : m_bytes(std::move(bytes)), m_size(m_bytes ? size : 0) {}

Data::Data(Data&& other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0)) {}

Data& Data::operator=(Data&& other) noexcept {
    m_bytes = std::move(other.m_bytes);
    m_size = std::exchange(other.m_size, 0);
    return *this;
}

} // namespace eng
