/*
 * Maps small integer handles to C streams through a fixed table of eight slots. Handle n uses slot
 * n - 1, which leaves 0 free to report a failed open.
 */
#include "BaseLib/VQFile.h"

#include <cstdio>

namespace VQBaseLib {

namespace {

constexpr int kSlots = 8;

std::FILE* openFiles[kSlots] = {};

std::FILE* fileOf(int handle) {
    return handle >= 1 && handle <= kSlots ? openFiles[handle - 1] : nullptr;
}

} // namespace

int VQ_API_FILE_OPEN(const char* path, const char* mode) {
    if (path == nullptr || mode == nullptr) return 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (openFiles[slot] != nullptr) continue;
        // The lowest free slot is used, so a closed handle's number comes back. A failed fopen
        // stores null and the slot stays free.
        openFiles[slot] = std::fopen(path, mode);
        return openFiles[slot] == nullptr ? 0 : slot + 1;
    }
    return 0;
}

int VQ_API_FILE_CLOSE(int handle) {
    std::FILE* file = fileOf(handle);
    if (file == nullptr) return -1;
    // Cleared whatever fclose returns, because the stream is unusable afterwards even on an error.
    openFiles[handle - 1] = nullptr;
    return std::fclose(file);
}

int VQ_API_FILE_READ(void* buffer, int size, int count, int handle) {
    std::FILE* file = fileOf(handle);
    if (file == nullptr || buffer == nullptr || size < 0 || count < 0) return 0;
    // Counts whole items, not bytes: with 22 bytes left, size 4 and count 10 return 5.
    return static_cast<int>(
        std::fread(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file));
}

int VQ_API_FILE_WRITE(const void* buffer, int size, int count, int handle) {
    std::FILE* file = fileOf(handle);
    if (file == nullptr || buffer == nullptr || size < 0 || count < 0) return 0;
    return static_cast<int>(
        std::fwrite(buffer, static_cast<size_t>(size), static_cast<size_t>(count), file));
}

long VQ_API_FILE_GET_LENGTH(int handle) {
    std::FILE* file = fileOf(handle);
    if (file == nullptr) return -1;
    std::fseek(file, 0, SEEK_END);
    long length = std::ftell(file);
    // Leaves the position at the start, not where it was before the call.
    std::fseek(file, 0, SEEK_SET);
    return length;
}

} // namespace VQBaseLib
