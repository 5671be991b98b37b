/*
 * Reduces a container point to whole-number coordinates by integer remainder, falling back to the
 * in-cell offset where there is no usable divisor.
 */
#include "Classes/GUI/CellTapPoint.h"

#include <cmath>

namespace {

// Truncation to a 64-bit integer is defined within this range.
bool fitsWholePoints(float value) { return std::fabs(value) < 9.0e18f; }

float wholePoints(float value) {
    return fitsWholePoints(value) ? static_cast<float>(static_cast<long long>(value)) : 0;
}

// A coordinate of 250.7 with length 100.9 gives 250 % 100 = 50; with length 0.5 the divisor is 0,
// so an offset of 7.8 gives 7.
float wholeRemainder(float coordinate, float length, float offset) {
    if (!fitsWholePoints(coordinate) || !fitsWholePoints(length)) return wholePoints(offset);
    auto divisor = static_cast<long long>(length);
    if (divisor == 0) return wholePoints(offset);
    return static_cast<float>(static_cast<long long>(coordinate) % divisor);
}

} // namespace

eng::Vec2 CellTapPoint::of(eng::Vec2 containerPoint, eng::Size content, eng::Vec2 offset) {
    return {wholeRemainder(containerPoint.x, content.width, offset.x),
            wholeRemainder(containerPoint.y, content.height, offset.y)};
}
