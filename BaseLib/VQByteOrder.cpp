/*
 * Wraps the platform's byte-order calls and converts IPv4 addresses between text and an integer
 * whose lowest byte is the first part.
 */
#include "BaseLib/VQByteOrder.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace VQBaseLib {

namespace {

constexpr int kAddressParts = 4;
constexpr size_t kMaxPartLength = 15;
constexpr size_t kAddressTextSize = 16;

} // namespace

unsigned short XP_HTONS(unsigned short value) { return htons(value); }

unsigned short XP_NTOHS(unsigned short value) { return ntohs(value); }

unsigned int XP_HTONL(unsigned int value) { return htonl(value); }

unsigned int XP_NTOHL(unsigned int value) { return ntohl(value); }

unsigned int VQ_API_IP_STR2INT(const char* text) {
    if (text == nullptr) return 0;
    unsigned int address = 0;
    const char* part = text;
    for (int index = 0; index < kAddressParts && part != nullptr; ++index) {
        char digits[kMaxPartLength + 1] = {};
        size_t length = std::strcspn(part, ".");
        // Stops at a dot or at the end of the text, so the last part needs no special case.
        std::memcpy(digits, part, length < kMaxPartLength ? length : kMaxPartLength);
        // Read as atoi would, but strtol saturates where an overflowing atoi is undefined.
        unsigned int byte = static_cast<unsigned int>(std::strtol(digits, nullptr, 10)) & 0xFFu;
        address |= byte << (8 * index);
        // Skips the full length, not the truncated copy, so an overlong part cannot spill into the
        // next.
        part = part[length] == '.' ? part + length + 1 : nullptr;
    }
    return address;
}

char* VQ_API_IP_INT2STR(unsigned int address, char* out) {
    std::snprintf(out, kAddressTextSize, "%u.%u.%u.%u", address & 0xFFu, (address >> 8) & 0xFFu,
                  (address >> 16) & 0xFFu, address >> 24);
    return out;
}

} // namespace VQBaseLib
