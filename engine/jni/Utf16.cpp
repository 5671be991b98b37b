#include "engine/jni/Utf16.h"

#include <cstdint>

namespace eng {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The lead byte's payload, the number of continuation bytes it asks for, and
// the range of its first continuation byte (which rules out overlong forms,
// surrogates and values above U+10FFFF). Zero continuation bytes: not a lead.
struct LeadByte {
    uint32_t payload;
    int continuations;
    uint8_t firstLow;
    uint8_t firstHigh;
};

LeadByte classifyLead(uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {byte & 0x1Fu, 1, 0x80, 0xBF};
    if (byte == 0xE0) return {byte & 0x0Fu, 2, 0xA0, 0xBF};
    if (byte == 0xED) return {byte & 0x0Fu, 2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF) return {byte & 0x0Fu, 2, 0x80, 0xBF};
    if (byte == 0xF0) return {byte & 0x07u, 3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3) return {byte & 0x07u, 3, 0x80, 0xBF};
    if (byte == 0xF4) return {byte & 0x07u, 3, 0x80, 0x8F};
    return {0, 0, 0, 0};
}

size_t putCodePoint(uint32_t codePoint, char16_t* out) {
    if (codePoint < 0x10000) {
        out[0] = static_cast<char16_t>(codePoint);
        return 1;
    }
    codePoint -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (codePoint >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    return 2;
}

// Writes the UTF-8 form of codePoint at out; returns the bytes written.
size_t putUtf8(uint32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

size_t utf8ToUtf16(const char* utf8, size_t length, char16_t* out) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8);
    size_t written = 0;
    size_t i = 0;
    while (i < length) {
        uint8_t byte = bytes[i++];
        if (byte < 0x80) {
            out[written++] = byte;
            continue;
        }
        LeadByte lead = classifyLead(byte);
        uint32_t codePoint = lead.payload;
        uint8_t low = lead.firstLow;
        uint8_t high = lead.firstHigh;
        int missing = lead.continuations;
        // A malformed sequence ends at the first byte that cannot continue
        // it; that byte starts the next sequence.
        while (missing > 0 && i < length && bytes[i] >= low && bytes[i] <= high) {
            codePoint = (codePoint << 6) | (bytes[i++] & 0x3Fu);
            low = 0x80;
            high = 0xBF;
            --missing;
        }
        if (lead.continuations == 0 || missing > 0)
            out[written++] = kReplacement;
        else
            written += putCodePoint(codePoint, out + written);
    }
    return written;
}

void appendUtf16AsUtf8(const char16_t* utf16, size_t length, std::string& out) {
    // A unit takes at most 3 bytes (a surrogate pair, two units, takes 4).
    size_t start = out.size();
    out.resize(start + 3 * length);
    char* next = &out[start];
    for (size_t i = 0; i < length; ++i) {
        char16_t unit = utf16[i];
        uint32_t codePoint = unit;
        if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(utf16[i + 1]))
            codePoint = 0x10000 + ((unit - 0xD800u) << 10) + (utf16[++i] - 0xDC00u);
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
            codePoint = kReplacement;
        next += putUtf8(codePoint, next);
    }
    out.resize(static_cast<size_t>(next - out.data()));
}

} // namespace eng
