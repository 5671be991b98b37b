#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

// Whether a time (or progress) has reached a mark computed from other float
// sums (the end of a child in a sequence, of a run in a repeat, the start of
// a frame): a few units of rounding below the mark count as reached, so that
// a step landing exactly on a boundary does not miss it by a rounding error
// and leave the rest of it for the next frame.
inline bool reachedMark(float value, float mark) {
    return value >= mark - std::fabs(mark) * 8 * FLT_EPSILON;
}

// Interpolation from `from` (t = 0) to `to` (t = 1), written so that both
// ends are met exactly: actions must finish on their target value, not a
// rounding error away from it.
inline float lerp(float from, float to, float t) { return from * (1 - t) + to * t; }

inline Vec2 lerp(Vec2 from, Vec2 to, float t) {
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

// Rounded to the nearest value and kept in [0, 255] (easing may overshoot).
inline uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    long value = std::lround(lerp(from, to, t));
    return static_cast<uint8_t>(std::clamp(value, 0L, 255L));
}

inline Color3B lerp(Color3B from, Color3B to, float t) {
    return {lerpByte(from.r, to.r, t), lerpByte(from.g, to.g, t), lerpByte(from.b, to.b, t)};
}

} // namespace eng
