#pragma once

// Builds one frame: the length field, mode, action, a zero compression flag,
// then big-endian unsigned integers and zero-padded fixed-length strings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

class MessageWriter {
public:
    MessageWriter(uint8_t mode, uint8_t action);

    MessageWriter& u1(uint8_t value);
    MessageWriter& u2(uint16_t value);
    MessageWriter& u4(uint32_t value);
    // text cut or zero-padded to exactly width bytes.
    MessageWriter& text(std::string_view text, size_t width);
    MessageWriter& bytes(std::string_view bytes);

    // The finished frame, its length field filled in. The fields must fit a
    // 16-bit length; the writer is empty afterwards.
    std::string finish();

private:
    MessageWriter& unsignedField(uint32_t value, size_t width);

    std::string m_frame;
};

} // namespace devserver
