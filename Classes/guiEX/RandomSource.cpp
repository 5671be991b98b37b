#include "Classes/guiEX/RandomSource.h"

#include <cstdlib>

// glibc and bionic both use the full 31 bits; a library with a smaller
// RAND_MAX would only give coarser offsets, never ones out of range.
static_assert(static_cast<uint32_t>(RAND_MAX) <= kRandomSourceMax,
              "rand() must stay within the source's range");

RandomSource cLibraryRandom() {
    return [] { return static_cast<uint32_t>(std::rand()); };
}
