#include "devserver/MessageReader.h"

namespace devserver {

MessageReader::MessageReader(std::string_view frame) : m_frame(frame) {}

uint8_t MessageReader::mode() const { return static_cast<uint8_t>(m_frame[2]); }

uint8_t MessageReader::action() const { return static_cast<uint8_t>(m_frame[3]); }

uint8_t MessageReader::u1() { return static_cast<uint8_t>(unsignedField(1)); }

uint16_t MessageReader::u2() { return static_cast<uint16_t>(unsignedField(2)); }

uint32_t MessageReader::u4() { return unsignedField(4); }

std::string MessageReader::text(size_t width) {
    if (m_frame.size() - m_offset < width) {
        m_ok = false;
        return {};
    }
    std::string_view field = m_frame.substr(m_offset, width);
    m_offset += width;
    return std::string(field.substr(0, field.find('\0')));
}

std::string_view MessageReader::rest() {
    std::string_view all = m_frame.substr(m_offset);
    m_offset = m_frame.size();
    return all;
}

uint32_t MessageReader::unsignedField(size_t width) {
    if (m_frame.size() - m_offset < width) {
        m_ok = false;
        return 0;
    }
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | static_cast<unsigned char>(m_frame[m_offset + i]);
    m_offset += width;
    return value;
}

} // namespace devserver
