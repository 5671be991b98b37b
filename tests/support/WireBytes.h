#pragma once

// Game-protocol bytes built by hand, independent of the writers and readers
// under test: a frame is a 16-bit big-endian length that excludes itself,
// then mode, action, a compression flag and the fields.

#include <cstddef>
#include <cstdint>
#include <string>

namespace mobrel_test {

inline std::string be16(uint16_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xff)};
}
inline std::string be32(uint32_t value) { return be16(value >> 16) + be16(value & 0xffff); }
// text followed by zero bytes up to width.
inline std::string padded(const std::string& text, size_t width) {
    return text + std::string(width - text.size(), '\0');
}
// An uncompressed frame of mode and action holding fields.
inline std::string frame(uint8_t mode, uint8_t action, const std::string& fields) {
    return be16(static_cast<uint16_t>(fields.size() + 3)) + static_cast<char>(mode) +
           static_cast<char>(action) + '\0' + fields;
}
// The big-endian unsigned integer of width bytes at offset.
inline uint32_t readBe(const std::string& bytes, size_t offset, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}
// A zero-padded string field.
inline std::string textAt(const std::string& bytes, size_t offset, size_t width) {
    std::string field = bytes.substr(offset, width);
    return field.substr(0, field.find('\0'));
}

} // namespace mobrel_test
