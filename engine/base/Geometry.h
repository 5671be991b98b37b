#pragma once

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;

    Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    bool operator==(Vec2 other) const { return x == other.x && y == other.y; }
    bool operator!=(Vec2 other) const { return !(*this == other); }
    float length() const;
    float distance(Vec2 other) const { return (*this - other).length(); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
};

struct Size {
    float width = 0;
    float height = 0;

    bool operator==(Size other) const { return width == other.width && height == other.height; }
    bool operator!=(Size other) const { return !(*this == other); }
};

struct Rect {
    Vec2 origin;
    Size size;

    Rect() = default;
    Rect(float x, float y, float width, float height) : origin{x, y}, size{width, height} {}
    Rect(Vec2 origin, Size size) : origin(origin), size(size) {}

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges included.
    bool containsPoint(Vec2 point) const;
    bool intersectsRect(const Rect& other) const;
    // The overlap of both; a rectangle of zero size when they do not overlap.
    Rect intersection(const Rect& other) const;
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& other) const;
    bool operator==(const Rect& other) const {
        return origin == other.origin && size == other.size;
    }
};

// A column-major 4x4 matrix, as GL expects it. The engine's node transforms
// are 2D affine maps embedded in it (z passes through).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The orthographic projection that maps [left, right] x [bottom, top] x
    // [near, far] onto the clip cube.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    static Mat4 translation(float x, float y, float z = 0);
    // This * other: other is applied first.
    Mat4 operator*(const Mat4& other) const;
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }
    // The inverse; the identity for a singular matrix (a node scaled to 0).
    Mat4 inverse() const;
    // This matrix applied to the point (x, y, 0, 1); returns x and y after the
    // perspective divide.
    Vec2 transformPoint(float x, float y) const;
    Vec2 transformPoint(Vec2 point) const { return transformPoint(point.x, point.y); }
    // The axis-aligned bounds of a rectangle after this matrix.
    Rect transformRect(const Rect& rect) const;
};

} // namespace eng
