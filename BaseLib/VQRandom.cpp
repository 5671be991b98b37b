/*
 * Adds the character codes of a text to the next lrand48 value, seeding the generator behind a
 * once-only guard first.
 */
#include "BaseLib/VQRandom.h"

#include <cstdlib>
#include <ctime>
#include <mutex>

namespace VQBaseLib {

namespace {

void seedOnce() {
    static std::once_flag seeded;
    std::call_once(seeded, [] { srand48(static_cast<long>(std::time(nullptr))); });
}

// Bytes count as 0 to 255: "ab" gives 97 + 98 = 195.
long characterSum(const char* text) {
    long sum = 0;
    for (; text != nullptr && *text != '\0'; ++text)
        sum += static_cast<unsigned char>(*text);
    return sum;
}

} // namespace

long VQ_API_GET_RANDOM(const char* text) {
    seedOnce();
    return characterSum(text) + lrand48();
}

} // namespace VQBaseLib
