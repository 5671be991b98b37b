#pragma once

// UTF-8 and UTF-16 conversion for Java strings. JNI's own "modified UTF-8"
// functions differ from UTF-8 for characters outside the Basic Multilingual
// Plane (emoji), which the device's checked JNI rejects, so the engine
// converts through UTF-16 itself.

#include <cstddef>
#include <string>

namespace eng {

// Converts length bytes of UTF-8 into out, which must have room for length
// units (UTF-16 never needs more units than UTF-8 bytes); returns the number
// of units written. Each malformed sequence (stray or missing continuation
// bytes, overlong forms, surrogates, values above U+10FFFF) becomes one
// U+FFFD.
size_t utf8ToUtf16(const char* utf8, size_t length, char16_t* out);

// Appends length UTF-16 units to out as UTF-8; an unpaired surrogate becomes
// U+FFFD.
void appendUtf16AsUtf8(const char16_t* utf16, size_t length, std::string& out);

} // namespace eng
