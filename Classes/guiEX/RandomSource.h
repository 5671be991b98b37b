#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// Where effects draw their pseudo-random numbers: integers from 0 to
// kRandomSourceMax, the range of the C library's generator. Effects take one
// so that a test can hand in a fixed sequence and replay a shake exactly.
using RandomSource = std::function<uint32_t()>;

constexpr uint32_t kRandomSourceMax = 0x7FFFFFFF;

// The C library's rand(), so a game seeds effects with srand() as it always
// has.
RandomSource cLibraryRandom();
