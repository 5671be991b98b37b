#pragma once

namespace VQBaseLib {

// The sum of the character codes of text (0 for null) plus the next value of the C library's
// 48-bit generator, which the first call of the process seeds with the current time. The
// generator is shared and unlocked: call from one thread.
long VQ_API_GET_RANDOM(const char* text);

} // namespace VQBaseLib
