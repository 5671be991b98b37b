#pragma once

// The packed file format of scripts and data files: the marker byte "~"
// stored as it is, then a zlib or gzip stream whose every byte j (counted
// from the start of the file) is XORed with key byte K[j mod 4]. The key is
// derived from the file's name, so a packed file only unpacks under the name
// it was packed for. A file that does not start with the marker is plain.

#include <cstdint>
#include <string>

#include "engine/base/Data.h"

// These belong to the file format: changing one makes every packed file unreadable.
constexpr unsigned char kPackKeyC1 = 0x5A;
constexpr unsigned char kPackKeyC2 = 0x3B;
constexpr unsigned char kPackDefaultSeed = 0x6D;
constexpr unsigned char kPackMarker = '~';
// The first output buffer when unpacking whole files (scripts, the protocol table).
constexpr unsigned int kPackedFileSizeHint = 4194304;

// The key of name as a 32-bit value, K[0] in the lowest byte; 0 for a null
// name or one shorter than 5 bytes.
uint32_t getEncodeDictionary(const char* name);

// XORs the length bytes at bytes with the key of name, in place; the same
// call scrambles and unscrambles.
void scramblePackedBytes(const char* name, unsigned char* bytes, size_t length);

// The whole file that name resolves to through the engine's search paths.
// With unpack set and a packed file: the unpacked content (inflated from a
// first buffer of sizeHint bytes, grown as needed) followed by one zero byte
// not counted in the size; a stream that does not inflate gives a null Data
// and a log line. Otherwise the bytes as read; a null Data for a missing file.
eng::Data getDataFromFile(const std::string& name, bool unpack, unsigned int sizeHint);

// The same unpacking for len bytes in memory (unscrambled in place): a new[]
// buffer holding the content and a terminating zero, its size in outLen.
// A stream that does not inflate gives "" with outLen 0. Plain data is copied.
// data is delete[]d when freeInput is set.
char* decodeFileData(const char* name, char* data, unsigned long len, unsigned long& outLen,
                     bool freeInput);

// Replaces bytes packed for name by their content; plain bytes stay as they
// are. False, bytes unchanged and a log line, when the stream does not inflate.
bool unpackFileData(const char* name, std::string& bytes);

// content packed for name: the marker and a scrambled zlib (or gzip) stream.
// "" when zlib fails or the content passes 2 GiB.
std::string encodeFileData(const char* name, const std::string& content, bool gzip);
