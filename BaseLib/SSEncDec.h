#pragma once

namespace VQBaseLib {

// A reversible text form of byte arrays, 6 bits per symbol over a 64-symbol alphabet of letters,
// digits, '_' and '-'. Bits are taken least significant first: 3 bytes become 4 symbols.
// Every result array is new and freed with delete[].

// The zero-terminated symbols of len bytes (an empty text for len <= 0); null when bytes is null
// and len is not.
char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int len);
// The symbols of the characters of text; null for null.
char* SSEncDec_String2Blob(const char* text);
// Decodes blob into *out, a new zero-filled array of (symbols * 6 / 8) + 1 bytes, and returns
// the byte count (symbols * 6 / 8). -1 with *out null when blob is null or holds a foreign
// character.
int SSEncDec_Blob2ByteArray(unsigned char** out, const char* blob);
// The decoded bytes as a zero-terminated text; null when SSEncDec_Blob2ByteArray fails.
char* SSEncDec_Blob2String(const char* blob);

// The symbol for 0-63; '\0' for any other index.
char SSEncDec_GetCharFromKeyByIndex(int index);
// The index 0-63 of a symbol; -1 for a character outside the alphabet.
int SSEncDec_GetKeyFromChar(char symbol);

} // namespace VQBaseLib
