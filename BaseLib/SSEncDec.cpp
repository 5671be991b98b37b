/*
 * Turns bytes into text of 64 symbols and back, six bits to a symbol. Both directions use a small
 * bit store: new bits enter above the pending ones and full groups leave at the low end. Base64
 * takes the high bits first, so the two formats are not interchangeable. The decoders check the
 * whole blob before allocating, and the returned arrays come from new[] and belong to the caller.
 */
#include "BaseLib/SSEncDec.h"

#include <cstring>

namespace VQBaseLib {

namespace {

// A symbol's position is its value: a is 0, A is 26, 0 is 52 and - is 63. Reordering would change
// the meaning of existing blobs.
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr int kSymbols = 64;
constexpr unsigned int kSymbolBits = 6;
constexpr unsigned int kByteBits = 8;

// An empty text counts as a blob and decodes to no bytes.
bool isBlob(const char* blob) {
    if (blob == nullptr) return false;
    for (; *blob != '\0'; ++blob)
        if (SSEncDec_GetKeyFromChar(*blob) < 0) return false;
    return true;
}

// Rounds down: 3 symbols carry 18 bits, which hold 2 bytes.
size_t decodedSize(const char* blob) { return std::strlen(blob) * kSymbolBits / kByteBits; }

// Writes decodedSize(blob) bytes; the bits of a last partial byte are dropped.
void decodeInto(const char* blob, unsigned char* out) {
    unsigned int pending = 0;
    unsigned int pendingBits = 0;
    for (; *blob != '\0'; ++blob) {
        pending |= static_cast<unsigned int>(SSEncDec_GetKeyFromChar(*blob)) << pendingBits;
        for (pendingBits += kSymbolBits; pendingBits >= kByteBits; pendingBits -= kByteBits) {
            *out++ = static_cast<unsigned char>(pending & 0xFFu);
            pending >>= kByteBits;
        }
    }
}

} // namespace

char SSEncDec_GetCharFromKeyByIndex(int index) {
    return index >= 0 && index < kSymbols ? kAlphabet[index] : '\0';
}

int SSEncDec_GetKeyFromChar(char symbol) {
    // strchr also finds the terminator, so without this test '\0' would get the value 64.
    const char* found = symbol == '\0' ? nullptr : std::strchr(kAlphabet, symbol);
    return found == nullptr ? -1 : static_cast<int>(found - kAlphabet);
}

// The byte 0x41 gives "bb": its low six bits are 1, and so are the two left over. A len of 0 or
// less gives an empty blob, even for null bytes.
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int len) {
    size_t count = len > 0 ? static_cast<size_t>(len) : 0;
    if (bytes == nullptr && count > 0) return nullptr;
    // A last partial group is written with its missing high bits 0, so no filler symbol is needed.
    char* blob = new char[(count * kByteBits + kSymbolBits - 1) / kSymbolBits + 1]();
    char* symbol = blob;
    unsigned int pending = 0;
    unsigned int pendingBits = 0;
    for (size_t i = 0; i < count; ++i) {
        pending |= static_cast<unsigned int>(bytes[i]) << pendingBits;
        for (pendingBits += kByteBits; pendingBits >= kSymbolBits; pendingBits -= kSymbolBits) {
            *symbol++ = kAlphabet[pending & (kSymbols - 1)];
            pending >>= kSymbolBits;
        }
    }
    // Fewer than six bits are left here, so pending is a valid index; the zero-filled array
    // already ends the text.
    if (pendingBits > 0) *symbol = kAlphabet[pending];
    return blob;
}

char* SSEncDec_String2Blob(const char* text) {
    if (text == nullptr) return nullptr;
    return SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>(text),
                                   static_cast<int>(std::strlen(text)));
}

int SSEncDec_Blob2ByteArray(unsigned char** out, const char* blob) {
    if (out == nullptr) return -1;
    *out = nullptr;
    // The result pointer is already null here, so a bad blob leaves the caller nothing to free.
    if (!isBlob(blob)) return -1;
    size_t count = decodedSize(blob);
    *out = new unsigned char[count + 1]();
    decodeInto(blob, *out);
    return static_cast<int>(count);
}

char* SSEncDec_Blob2String(const char* blob) {
    if (!isBlob(blob)) return nullptr;
    // The extra zero byte ends the text. Data with zero bytes inside looks shorter as a C string;
    // SSEncDec_Blob2ByteArray also returns the count.
    char* text = new char[decodedSize(blob) + 1]();
    decodeInto(blob, reinterpret_cast<unsigned char*>(text));
    return text;
}

} // namespace VQBaseLib
