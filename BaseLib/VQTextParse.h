#pragma once

#include <string>
#include <vector>

namespace VQBaseLib {

// Field extraction, splitting and HTML trimming of texts.

// Copies field number index (0-based) of text, split at separator, into out (emptied first,
// zero-terminated; strlen(text) + 1 bytes always suffice). Returns the offset of the field's first
// character in text, or -1 when the field is empty or absent (or text or out is null).
int VQ_API_PARSE_DATA(const char* text, char* out, int index, char separator);
// The same field in a new zero-terminated array (freed with delete[]) stored in *out; *out is null
// when the result is -1.
int VQ_API_PARSE_DATA_NEW(const char* text, char** out, int index, char separator);
// VQ_API_PARSE_DATA that always returns 0.
int VQ_getValue(const char* text, char* out, int index, char separator);

// Replaces the entities &lt; &gt; &amp; &quot; &apos; (each kind until none is left, in that
// order), then removes every tag from a "<" up to the next ">" or the end.
std::string VQ_API_TRIM_HTML(std::string text);

// text cut at every occurrence of separator, left to right; an empty piece is replaced by empty.
// An empty text or separator gives no pieces.
std::vector<std::string> VQ_API_STRINGSPLIT(const std::string& text, const std::string& separator,
                                            const std::string& empty);

} // namespace VQBaseLib
