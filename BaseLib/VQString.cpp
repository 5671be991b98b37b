/*
 * Wraps C string and memory calls and adds number formatting, trimming and occurrence search on
 * plain char pointers. The three comparisons share one null check that settles the result before
 * the C library is reached. The copy, concatenate, strstr and memory wrappers pass their pointers
 * straight on, so those must be valid. Nothing is kept between calls, and only VQ_API_STRNEW hands
 * out new memory.
 */
#include "BaseLib/VQString.h"

#include "BaseLib/Log.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kMaxBase = 36;
// The longest "%f" text of a finite float: sign, 39 digits, point, 6 decimals and terminator make
// 48.
constexpr size_t kFloatTextSize = 48;

// The C comparisons cannot take null: both null compare equal, exactly one null unequal (1).
// Returns whether a pointer was null, with the answer in result; the log line names caller.
bool compareNull(const char* caller, const char* a, const char* b, int& result) {
    if (a != nullptr && b != nullptr) return false;
    result = (a == nullptr && b == nullptr) ? 0 : 1;
    if (result != 0)
        Log::trace(__FILE__, caller, __LINE__, kLogDetail, "string pointer param is null");
    return true;
}

} // namespace

char* VQ_API_STRNEW(const char* text) {
    if (text == nullptr) return nullptr;
    size_t length = std::strlen(text);
    // The () zeroes the array and the memcpy leaves the last byte alone, so that zero is the
    // terminator.
    char* copy = new char[length + 1]();
    std::memcpy(copy, text, length);
    return copy;
}

size_t VQ_API_STRLEN(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

int VQ_API_STRCMP(const char* a, const char* b) {
    int result = 0;
    return compareNull(__func__, a, b, result) ? result : std::strcmp(a, b);
}

int VQ_API_STRCASECMP(const char* a, const char* b) {
    int result = 0;
    return compareNull(__func__, a, b, result) ? result : strcasecmp(a, b);
}

int VQ_API_STRNCMP(const char* a, const char* b, size_t n) {
    int result = 0;
    return compareNull(__func__, a, b, result) ? result : std::strncmp(a, b, n);
}

char* VQ_API_STRCPY(char* dst, const char* src) { return std::strcpy(dst, src); }

// When src has n or more characters, no terminator is written to dst.
char* VQ_API_STRNCPY(char* dst, const char* src, size_t n) { return std::strncpy(dst, src, n); }

char* VQ_API_STRCAT(char* dst, const char* src) { return std::strcat(dst, src); }

const char* VQ_API_STRSTR(const char* text, const char* pattern) {
    return std::strstr(text, pattern);
}

void* VQ_API_MEMSET(void* dst, int value, size_t n) { return std::memset(dst, value, n); }

void* VQ_API_MEMCPY(void* dst, const void* src, size_t n) { return std::memcpy(dst, src, n); }

int VQ_API_ATOI(const char* text) { return text == nullptr ? 0 : std::atoi(text); }

double VQ_API_ATOF(const char* text) { return text == nullptr ? 0.0 : std::atof(text); }

// Digits are produced lowest first, then reversed together with the sign: -255 in base 16 is built
// as "FF-" and becomes "-FF".
char* VQ_API_ITOA(int value, char* out, int base) {
    char* end = out;
    if (base >= 2 && base <= kMaxBase) {
        // The magnitude is taken unsigned so that INT_MIN has one.
        unsigned int magnitude =
            value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
        // The body runs once even for 0, which gives "0" and not an empty text.
        do {
            *end++ = kDigits[magnitude % static_cast<unsigned int>(base)];
            magnitude /= static_cast<unsigned int>(base);
        } while (magnitude != 0);
        if (value < 0) *end++ = '-';
        std::reverse(out, end);
    }
    *end = '\0';
    return out;
}

char* VQ_API_FTOA(float value, char* out, int /*unused*/) {
    std::snprintf(out, kFloatTextSize, "%f", static_cast<double>(value));
    return out;
}

// The mask keeps the index within 0-15: 0x3C gives 'C'.
unsigned char VQ_API_TOHEX(const unsigned char& nibble) {
    return static_cast<unsigned char>(kDigits[nibble & 0x0F]);
}

void VQ_API_TOLOWER(const char* text, char* out) {
    if (text == nullptr || out == nullptr) return;
    // Only ASCII letters change, whatever the locale. out may be text itself, as each character is
    // read before it is written.
    for (; *text != '\0'; ++text, ++out)
        *out = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
    *out = '\0';
}

char* VQ_API_STRTRIM(char* text) {
    if (text == nullptr) return nullptr;
    size_t blanks = std::strspn(text, " ");
    // Source and target overlap, hence memmove; the + 1 carries the terminator along.
    std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
    return text;
}

const char* VQ_API_STRCHR(const char* text, char c, int mode) {
    if (text == nullptr) return nullptr;
    return mode == 1 ? std::strchr(text, c) : std::strrchr(text, c);
}

const char* VQ_API_STRCHRFIND(const char* text, char c, int n) {
    if (text == nullptr || n < 0) return nullptr;
    // Without this check the step past the terminator would let the next search read beyond the
    // text.
    if (n > 0 && c == '\0') return nullptr; // the terminator is no occurrence
    const char* position = text;
    // Each round continues just behind the last match: "a,b,c" with ',' and n = 2 ends at "c".
    for (int found = 0; found < n; ++found) {
        position = std::strchr(position, c);
        if (position == nullptr) return nullptr;
        ++position;
    }
    return position;
}

} // namespace VQBaseLib
