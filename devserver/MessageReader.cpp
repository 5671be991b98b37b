/*
 * Finds a field in the layout, checks that the frame reaches its end, and only then cuts its bytes
 * out, with the first failure kept in m_error and failing the reads after it.
 */
#include "devserver/MessageReader.h"

namespace devserver {

MessageReader::MessageReader(std::string_view frame, const MessageLayout& layout)
    : m_frame(frame), m_layout(layout) {}

uint32_t MessageReader::number(std::string_view name) {
    const MessageLayout::Field* found = field(name, MessageLayout::Kind::Unsigned);
    return found ? bigEndian(m_frame.substr(kHeaderSize + found->offset, found->width)) : 0;
}

std::string MessageReader::text(std::string_view name) {
    const MessageLayout::Field* found = field(name, MessageLayout::Kind::Text);
    if (!found) return {};
    std::string_view value = m_frame.substr(kHeaderSize + found->offset, found->width);
    // Without a zero byte find() gives npos, and substr() then keeps the full width.
    return std::string(value.substr(0, value.find('\0')));
}

std::string_view MessageReader::rest(std::string_view name) {
    const MessageLayout::Field* found = field(name, MessageLayout::Kind::Rest);
    return found ? m_frame.substr(kHeaderSize + found->offset) : std::string_view();
}

std::string MessageReader::tooShort() const {
    return "too short (" + std::to_string(m_frame.size()) + " bytes)";
}

const MessageLayout::Field* MessageReader::field(std::string_view name, MessageLayout::Kind kind) {
    if (!ok()) return nullptr;
    const MessageLayout::Field* found = m_layout.find(name, kind);
    if (!found) {
        m_error = "no field '" + std::string(name) + "' of that kind in the layout";
        return nullptr;
    }
    // A 4-byte field at offset 32 needs 5 + 32 + 4 = 41 bytes. A rest field has width 0, so it may
    // be empty.
    if (m_frame.size() < kHeaderSize + found->offset + found->width) {
        m_error = tooShort();
        return nullptr;
    }
    return found;
}

uint32_t bigEndian(std::string_view bytes) {
    uint32_t value = 0;
    // The cast stops a byte such as 0xff from being sign-extended over the higher bits where char
    // is signed.
    for (char byte : bytes)
        value = value << 8 | static_cast<unsigned char>(byte);
    return value;
}

} // namespace devserver
