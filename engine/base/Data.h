#pragma once

#include <cstddef>
#include <memory>

namespace eng {

// An owned byte buffer, typically a whole file. A default-made Data is null
// (nothing was read); a Data of size 0 is an empty but present content.
// Movable, not copyable: buffers are handed on, never duplicated by accident.
class Data {
public:
    Data() = default;
    // Takes ownership of size bytes at bytes; a null pointer makes a null Data.
    Data(std::unique_ptr<unsigned char[]> bytes, size_t size);
    Data(Data&& other) noexcept;
    Data& operator=(Data&& other) noexcept;
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    // The bytes, or null for a null Data.
    unsigned char* bytes() { return m_bytes.get(); }
    const unsigned char* bytes() const { return m_bytes.get(); }
    // Number of bytes; 0 for a null Data.
    size_t size() const { return m_size; }
    bool isNull() const { return !m_bytes; }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    size_t m_size = 0;
};

} // namespace eng
