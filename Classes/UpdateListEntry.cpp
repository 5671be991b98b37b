/*
 * Reads a list entry by first deciding its kind: 64 hexadecimal digits and a space make it a
 * verified one, and from then on a bad size or a missing name fails instead of falling back to a
 * plain name. Whether the name may be used as a path is left to the caller.
 */
#include "Classes/UpdateListEntry.h"

#include <cctype>

namespace {

constexpr size_t kDigestDigits = 64;
// 2^64 has 20 digits; one more than that cannot fit.
constexpr size_t kMaxSizeDigits = 20;

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool StartsWithDigest(const std::string& entry) {
    // The length test comes first so that index 64 exists.
    if (entry.size() <= kDigestDigits || entry[kDigestDigits] != ' ') return false;
    for (size_t i = 0; i < kDigestDigits; ++i)
        if (!IsHexDigit(entry[i])) return false;
    return true;
}

std::string WithoutLineBreak(std::string entry) {
    if (!entry.empty() && entry.back() == '\n') entry.pop_back();
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    return entry;
}

bool ParseSize(const std::string& digits, uint64_t& size) {
    if (digits.empty() || digits.size() > kMaxSizeDigits) return false;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, so value never wraps: 1844674407370955161 may still take a
        // final 5, giving UINT64_MAX, but not a 6.
        if (value > (UINT64_MAX - digit) / 10) return false;
        value = value * 10 + digit;
    }
    size = value;
    return true;
}

} // namespace

bool UpdateListEntry::Parse(const std::string& entry, UpdateListEntry& out) {
    std::string text = WithoutLineBreak(entry);
    out = UpdateListEntry{};
    if (!StartsWithDigest(text)) {
        out.name = text;
        return true;
    }
    size_t sizeStart = kDigestDigits + 1;
    size_t nameStart = text.find(' ', sizeStart);
    // A second space right after the digest leaves the size empty, which ParseSize refuses.
    if (nameStart == std::string::npos || nameStart + 1 >= text.size()) return false;
    if (!ParseSize(text.substr(sizeStart, nameStart - sizeStart), out.size)) return false;
    out.verified = true;
    // Only the first space after the size separates, so a name may contain spaces itself.
    out.name = text.substr(nameStart + 1);
    out.sha256 = text.substr(0, kDigestDigits);
    for (char& c : out.sha256)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return true;
}
