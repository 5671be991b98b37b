#pragma once

// Reads the fields of one frame, after its five header bytes (length, mode,
// action, compression flag), by the names its layout gives them. A field
// past the end of the frame, or one the layout does not have, reads as
// zeros or empty and clears ok(), error() saying why; so a handler reads
// every field first and checks once, and a frame need only be as long as
// the fields its handler reads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/MessageLayout.h"

namespace devserver {

class MessageReader {
public:
    // The offset of the first field in a frame.
    static constexpr size_t kHeaderSize = 5;

    // frame must hold at least the header; frame and layout must outlive
    // the reader.
    MessageReader(std::string_view frame, const MessageLayout& layout);

    // The whole frame, length field included.
    std::string_view frame() const { return m_frame; }

    // An unsigned field.
    uint32_t number(std::string_view name);
    // A string field, up to its first zero byte.
    std::string text(std::string_view name);
    // The rest field: everything after the fixed fields.
    std::string_view rest(std::string_view name);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    // The error of a frame too short for what it must hold.
    std::string tooShort() const;

private:
    const MessageLayout::Field* field(std::string_view name, MessageLayout::Kind kind);

    std::string_view m_frame;
    const MessageLayout& m_layout;
    std::string m_error;
};

// The big-endian unsigned integer of bytes (at most four).
uint32_t bigEndian(std::string_view bytes);

} // namespace devserver
