#pragma once

#include <cstddef>

namespace VQBaseLib {

// C-string helpers of the porting layer. Unless a line says otherwise they behave as the C library
// function of the same meaning, and the caller sizes every output buffer.

// A new zero-filled array of strlen(text) + 1 bytes holding a copy of text, freed with delete[];
// null for null.
char* VQ_API_STRNEW(const char* text);
// 0 for null, else the length.
size_t VQ_API_STRLEN(const char* text);

// Comparisons: both null -> 0; exactly one null -> 1, logged "string pointer param is null" [5];
// otherwise the C library's result.
int VQ_API_STRCMP(const char* a, const char* b);
int VQ_API_STRCASECMP(const char* a, const char* b);
int VQ_API_STRNCMP(const char* a, const char* b, size_t n);

char* VQ_API_STRCPY(char* dst, const char* src);
char* VQ_API_STRNCPY(char* dst, const char* src, size_t n);
char* VQ_API_STRCAT(char* dst, const char* src);
const char* VQ_API_STRSTR(const char* text, const char* pattern);
void* VQ_API_MEMSET(void* dst, int value, size_t n);
// Returns dst.
void* VQ_API_MEMCPY(void* dst, const void* src, size_t n);
// 0 for null.
int VQ_API_ATOI(const char* text);
double VQ_API_ATOF(const char* text);

// value in base 2..36 (digits 0-9 then A-Z), "-" before the magnitude of a negative value,
// zero-terminated in out (34 bytes hold any int); returns out. Another base gives "".
char* VQ_API_ITOA(int value, char* out, int base);
// value printed with "%f" into out (48 bytes hold any float); returns out. The third argument
// is not used.
char* VQ_API_FTOA(float value, char* out, int unused);
// The upper-case hexadecimal digit of the low four bits of nibble.
unsigned char VQ_API_TOHEX(const unsigned char& nibble);
// Copies text to out with A-Z lowered, zero-terminated; nothing when either is null.
void VQ_API_TOLOWER(const char* text, char* out);

// Removes the leading spaces of text in place (later ones stay); returns text.
char* VQ_API_STRTRIM(char* text);
// mode 1: the first occurrence of c in text; any other mode: the last; null when absent.
const char* VQ_API_STRCHR(const char* text, char c, int mode);
// The character after the n-th occurrence of c; text itself for n = 0; null when there are
// fewer occurrences (or n < 0).
const char* VQ_API_STRCHRFIND(const char* text, char c, int n);

} // namespace VQBaseLib
