/*
 * Allocates the header and fixed fields as zeros up front, so setters overwrite bytes in place,
 * rest() grows the frame at its end, and finish() must come last because only then is the length
 * known.
 */
#include "devserver/MessageWriter.h"

#include <utility>

#include "devserver/MessageReader.h"

namespace devserver {

MessageWriter::MessageWriter(uint8_t mode, uint8_t action, const MessageLayout& layout)
    : m_layout(layout), m_frame(MessageReader::kHeaderSize + layout.fixedSize(), '\0') {
    m_frame[2] = static_cast<char>(mode);
    m_frame[3] = static_cast<char>(action);
}

MessageWriter& MessageWriter::number(std::string_view name, uint32_t value) {
    const MessageLayout::Field* field = m_layout.find(name, MessageLayout::Kind::Unsigned);
    if (!field) return *this;
    size_t at = start(*field);
    // Fills from the last byte back, lowest bits first: 0x1234 in a 2-byte field stores 0x34, then
    // 0x12. Higher bits that do not fit are dropped.
    for (size_t i = field->width; i-- > 0; value >>= 8)
        m_frame[at + i] = static_cast<char>(value & 0xff);
    return *this;
}

MessageWriter& MessageWriter::text(std::string_view name, std::string_view text) {
    const MessageLayout::Field* field = m_layout.find(name, MessageLayout::Kind::Text);
    if (!field) return *this;
    std::string value(text.substr(0, field->width));
    value.resize(field->width, '\0');
    m_frame.replace(start(*field), field->width, value);
    return *this;
}

MessageWriter& MessageWriter::rest(std::string_view name, std::string_view bytes) {
    if (m_layout.find(name, MessageLayout::Kind::Rest)) m_frame.append(bytes);
    return *this;
}

std::string MessageWriter::finish() {
    // The length leaves out its own two bytes: 38 bytes of fixed fields make a frame of 43 and a
    // length of 41.
    size_t length = m_frame.size() - 2;
    m_frame[0] = static_cast<char>(length >> 8 & 0xff);
    m_frame[1] = static_cast<char>(length & 0xff);
    return std::exchange(m_frame, std::string());
}

size_t MessageWriter::start(const MessageLayout::Field& field) const {
    return MessageReader::kHeaderSize + field.offset;
}

} // namespace devserver
