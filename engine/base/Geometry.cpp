#include "engine/base/Geometry.h"

namespace eng {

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

Vec2 Mat4::transformPoint(float x, float y) const {
    float w = m[3] * x + m[7] * y + m[15];
    return {(m[0] * x + m[4] * y + m[12]) / w, (m[1] * x + m[5] * y + m[13]) / w};
}

} // namespace eng
