#pragma once

// Builds one frame by its layout: the length field, mode, action, a zero
// compression flag, then the fields, set by name in any order. Fields not
// set stay zero; a name the layout does not have sets nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devserver/MessageLayout.h"

namespace devserver {

class MessageWriter {
public:
    // layout must outlive the writer.
    MessageWriter(uint8_t mode, uint8_t action, const MessageLayout& layout);

    // An unsigned field, cut to its width.
    MessageWriter& number(std::string_view name, uint32_t value);
    // A string field, text cut or zero-padded to its width.
    MessageWriter& text(std::string_view name, std::string_view text);
    // The rest field.
    MessageWriter& rest(std::string_view name, std::string_view bytes);

    // The finished frame, its length field filled in. The fields must fit a
    // 16-bit length; the writer is empty afterwards.
    std::string finish();

private:
    // Where the field's bytes start in the frame.
    size_t start(const MessageLayout::Field& field) const;

    const MessageLayout& m_layout;
    std::string m_frame;
};

} // namespace devserver
