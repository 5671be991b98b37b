#include "engine/base/Utf8Cut.h"

namespace eng {

namespace {

// A UTF-8 character is at most four bytes: a lead byte and three of these.
constexpr size_t kMaxContinuationBytes = 3;

bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

} // namespace

size_t utf8CutLength(std::string_view text, size_t room) {
    if (text.size() <= room) return text.size();
    size_t lowest = room > kMaxContinuationBytes ? room - kMaxContinuationBytes : 0;
    // A cut lies between characters when the byte after it starts one.
    for (size_t cut = room;; --cut) {
        if (cut == 0 || !isContinuationByte(text[cut])) return cut;
        if (cut == lowest) return room;
    }
}

} // namespace eng
