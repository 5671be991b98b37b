#pragma once

#include <string>

// Conversions between UTF-8 and the Chinese national encodings, over the C
// library's iconv with the charset names "utf-8", "gb2312" and "gbk", and
// small measures of text. No state: safe on any thread.

// Converts inLen bytes of `in` from the charset named `from` to the one named
// `to` into out. The whole of out is zeroed first and its last byte stays zero,
// so the result is always a terminated text of at most outLen - 1 bytes.
// 0 on success; -1 when a charset is unknown, an argument is null, the input
// holds a sequence that is invalid (or cut short) in `from`, a character has
// no equivalent in `to`, or the result does not fit. After -1 out is "".
int code_convert(const char* from, const char* to, const char* in, unsigned inLen, char* out,
                 unsigned outLen);

// UTF-8 -> GB2312. "" for a null text or when any character cannot be
// converted (no partial result).
std::string u2a(const char* text);
// GB2312 -> UTF-8; "" on any failure, as u2a.
std::string a2u(const char* text);
// UTF-8 -> GBK; "" on any failure, as u2a.
std::string u2g(const char* text);
// GBK -> UTF-8; "" on any failure, as u2a.
std::string g2u(const char* text);

// Display width of UTF-8 text in columns: 1 per ASCII character, 2 per other
// character; stray continuation bytes count nothing. A character cut short by
// the end of the text still counts 2. 0 for a null text.
int utf8_strlen2(const char* text);

// Removes leading and trailing blanks and tabs from s, in place.
void Trim(std::string& s);
