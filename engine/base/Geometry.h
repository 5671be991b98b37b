#pragma once

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;
};

struct Size {
    float width = 0;
    float height = 0;
};

struct Rect {
    Vec2 origin;
    Size size;
};

// A column-major 4x4 matrix, as GL expects it.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The orthographic projection that maps [left, right] x [bottom, top] x
    // [near, far] onto the clip cube.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    // This matrix applied to the point (x, y, 0, 1); returns x and y after the
    // perspective divide.
    Vec2 transformPoint(float x, float y) const;
};

} // namespace eng
