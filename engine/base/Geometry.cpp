/*
 * Does the float arithmetic of rectangles and of column-major 4x4 matrices, in which the element
 * at a row and column is m[column * 4 + row]. The matrix factories start from the identity and
 * fill in only the entries that differ; operator* chains the results and inverse() undoes them.
 * transformRect() builds on transformPoint(). The operands are left unchanged and no state is
 * shared.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace eng {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Rect::containsPoint(Vec2 point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
           point.y <= getMaxY();
}

// Two rectangles are apart when one ends before the other begins on either axis. The comparisons
// are strict, so touching counts as intersecting: x ranges 0 to 10 and 10 to 20 meet, although
// intersection() gives them zero size.
bool Rect::intersectsRect(const Rect& other) const {
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
             getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
}

Rect Rect::intersection(const Rect& other) const {
    float left = std::max(getMinX(), other.getMinX());
    float bottom = std::max(getMinY(), other.getMinY());
    float right = std::min(getMaxX(), other.getMaxX());
    float top = std::min(getMaxY(), other.getMaxY());
    // Without this, separate rectangles would get a negative size: x ranges 0 to 10 and 15 to 20
    // give left 15 and right 10, a width of -5.
    if (right <= left || top <= bottom) return Rect(left, bottom, 0, 0);
    return Rect(left, bottom, right - left, top - bottom);
}

// A rectangle of zero size still counts with its origin: (0, 0, 0, 0) and (5, 5, 10, 10) give (0,
// 0, 15, 15).
Rect Rect::unionWith(const Rect& other) const {
    float left = std::min(getMinX(), other.getMinX());
    float bottom = std::min(getMinY(), other.getMinY());
    float right = std::max(getMaxX(), other.getMaxX());
    float top = std::max(getMaxY(), other.getMaxY());
    return Rect(left, bottom, right - left, top - bottom);
}

// Each axis gets a scale and an offset. With left 0 and right 800, m[0] is 0.0025 and m[12] is -1,
// so x = 0 lands on -1 and x = 800 on 1. The z scale is negative because the view looks down -z: z
// = -nearPlane lands on -1. Opposite planes must differ, or the divisions are by zero.
Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearPlane,
                        float farPlane) {
    Mat4 result;
    result.m[0] = 2 / (right - left);
    result.m[5] = 2 / (top - bottom);
    result.m[10] = -2 / (farPlane - nearPlane);
    result.m[12] = -(right + left) / (right - left);
    result.m[13] = -(top + bottom) / (top - bottom);
    result.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return result;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 result;
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 result;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Row of this matrix times column of the other. The sums go to a separate result, so a
            // = a * b reads unmodified operands.
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * other.m[column * 4 + k];
            result.m[column * 4 + row] = sum;
        }
    }
    return result;
}

bool Mat4::operator==(const Mat4& other) const {
    return std::equal(std::begin(m), std::end(m), std::begin(other.m));
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; node transforms are small affine maps, so the cost
    // is irrelevant next to keeping one general path.
    const float* a = m;
    // Filled with the transposed cofactors, which are the inverse before the division by the
    // determinant.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors: the first row of inv times the first column of a is the determinant.
    // For a scale of 2 in x and y, inv[0] is 2 and the determinant 4, so m[0] becomes 0.5.
    float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 result;
    // The result is still the identity here, and returning it avoids dividing by zero.
    if (determinant == 0) return result;
    for (int i = 0; i < 16; ++i)
        result.m[i] = inv[i] / determinant;
    return result;
}

Vec2 Mat4::transformPoint(float x, float y) const {
    // The terms for z are left out because z is 0. For an affine map w is 1 and the division
    // changes nothing.
    float w = m[3] * x + m[7] * y + m[15];
    return {(m[0] * x + m[4] * y + m[12]) / w, (m[1] * x + m[5] * y + m[13]) / w};
}

Rect Mat4::transformRect(const Rect& rect) const {
    // All four corners are needed, since a rotation can make any of them the extreme one. A
    // quarter turn anticlockwise takes (0, 0, 10, 20) to (-20, 0, 20, 10).
    Vec2 corners[4] = {transformPoint(rect.getMinX(), rect.getMinY()),
                       transformPoint(rect.getMaxX(), rect.getMinY()),
                       transformPoint(rect.getMinX(), rect.getMaxY()),
                       transformPoint(rect.getMaxX(), rect.getMaxY())};
    // Starts from a real corner, not from 0, which would stretch the bounds to the origin.
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const Vec2& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        bottom = std::min(bottom, corner.y);
        top = std::max(top, corner.y);
    }
    return Rect(left, bottom, right - left, top - bottom);
}

} // namespace eng
