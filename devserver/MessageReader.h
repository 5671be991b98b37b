#pragma once

// Reads the fields of one frame after its five header bytes (length, mode,
// action, compression flag): big-endian unsigned integers and zero-padded
// fixed-length strings. Reading past the end yields zeros and empty strings
// and clears ok(), so a handler reads every field first and checks once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

class MessageReader {
public:
    // The offset of the first field in a frame.
    static constexpr size_t kHeaderSize = 5;

    // frame must hold at least the header and outlive the reader.
    explicit MessageReader(std::string_view frame);

    // The whole frame, length field included.
    std::string_view frame() const { return m_frame; }
    uint8_t mode() const;
    uint8_t action() const;

    uint8_t u1();
    uint16_t u2();
    uint32_t u4();
    // A string field of width bytes, up to its first zero byte.
    std::string text(size_t width);
    // Everything after the fields read so far.
    std::string_view rest();

    // False once a read ran past the end of the frame.
    bool ok() const { return m_ok; }

private:
    uint32_t unsignedField(size_t width);

    std::string_view m_frame;
    size_t m_offset = kHeaderSize;
    bool m_ok = true;
};

} // namespace devserver
