#include "devserver/MessageWriter.h"

#include <utility>

namespace devserver {

MessageWriter::MessageWriter(uint8_t mode, uint8_t action) {
    m_frame.assign(2, '\0');
    u1(mode).u1(action).u1(0);
}

MessageWriter& MessageWriter::u1(uint8_t value) { return unsignedField(value, 1); }

MessageWriter& MessageWriter::u2(uint16_t value) { return unsignedField(value, 2); }

MessageWriter& MessageWriter::u4(uint32_t value) { return unsignedField(value, 4); }

MessageWriter& MessageWriter::text(std::string_view text, size_t width) {
    std::string_view kept = text.substr(0, width);
    m_frame.append(kept);
    m_frame.append(width - kept.size(), '\0');
    return *this;
}

MessageWriter& MessageWriter::bytes(std::string_view bytes) {
    m_frame.append(bytes);
    return *this;
}

std::string MessageWriter::finish() {
    size_t length = m_frame.size() - 2;
    m_frame[0] = static_cast<char>(length >> 8 & 0xff);
    m_frame[1] = static_cast<char>(length & 0xff);
    return std::exchange(m_frame, std::string());
}

MessageWriter& MessageWriter::unsignedField(uint32_t value, size_t width) {
    for (size_t i = width; i-- > 0;)
        m_frame += static_cast<char>(value >> (8 * i) & 0xff);
    return *this;
}

} // namespace devserver
