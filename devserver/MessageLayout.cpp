/*
 * Turns a list of fields into byte offsets once, at construction, so that later lookups return
 * ready positions.
 */
#include "devserver/MessageLayout.h"

namespace devserver {

MessageLayout::MessageLayout(std::initializer_list<Field> fields) : m_fields(fields) {
    // Offsets are running sums: widths 32, 4 and 2 give offsets 0, 32 and 36 and a fixed size of
    // 38. A rest field adds 0.
    for (Field& field : m_fields) {
        field.offset = m_fixedSize;
        m_fixedSize += field.width;
    }
}

const MessageLayout::Field* MessageLayout::find(std::string_view name, Kind kind) const {
    for (const Field& field : m_fields)
        if (field.name == name && field.kind == kind) return &field;
    return nullptr;
}

std::vector<std::string> MessageLayout::notation() const {
    std::vector<std::string> fields;
    for (const Field& field : m_fields) {
        std::string type = field.kind == Kind::Unsigned ? "u" + std::to_string(field.width)
                           : field.kind == Kind::Text   ? "s" + std::to_string(field.width)
                                                        : "s*";
        fields.push_back(field.name + ":" + type);
    }
    return fields;
}

} // namespace devserver
