#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// The length of the longest prefix of text that has at most room bytes and
// does not end inside a UTF-8 character. It backs off at most three bytes, so
// text in another encoding (GBK) is still cut near room.
size_t utf8CutLength(std::string_view text, size_t room);

} // namespace eng
