#pragma once

// The fields of one message after its five header bytes, as the protocol
// table (examples/demo/network/Protocol.xml) lists them: big-endian
// unsigned integers of 1, 2 or 4 bytes ("name:u4"), strings of exactly N
// bytes padded with zero bytes ("name:sN"), and the rest of the message
// ("name:s*", last). The server reads and writes every message through its
// layout, so the layouts are the one place its field widths live.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devserver {

class MessageLayout {
public:
    enum class Kind { Unsigned, Text, Rest };
    struct Field {
        std::string name;
        Kind kind;
        // The bytes it takes; 0 for the rest of the message.
        size_t width;
        // From the first field.
        size_t offset = 0;
    };

    static Field u1(std::string name) { return {std::move(name), Kind::Unsigned, 1}; }
    static Field u2(std::string name) { return {std::move(name), Kind::Unsigned, 2}; }
    static Field u4(std::string name) { return {std::move(name), Kind::Unsigned, 4}; }
    static Field text(std::string name, size_t width) {
        return {std::move(name), Kind::Text, width};
    }
    static Field rest(std::string name) { return {std::move(name), Kind::Rest, 0}; }

    // fields in their order on the wire; a rest field comes last.
    MessageLayout(std::initializer_list<Field> fields = {});

    // The field of that name and kind; null when the layout has none.
    const Field* find(std::string_view name, Kind kind) const;
    // The bytes of every field but the rest.
    size_t fixedSize() const { return m_fixedSize; }
    // The fields in the table's notation: {"name:s32", "version:u4"}.
    std::vector<std::string> notation() const;

private:
    std::vector<Field> m_fields;
    size_t m_fixedSize = 0;
};

} // namespace devserver
