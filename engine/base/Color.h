/*
 * Plain colour values that convert in one direction, from 8-bit RGB to 8-bit RGBA to floating
 * point. Channels default to full, so a default-made colour is white, and opaque where it has an
 * alpha.
 */
#pragma once

#include <cstdint>

namespace eng {

// 8-bit RGB, the colour of coloured nodes.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    bool operator==(Color3B other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(Color3B other) const { return !(*this == other); }

    // Only declared here, since Color3B is still incomplete inside its own body; the definitions
    // are in Color.cpp.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
};

// 8-bit RGBA, the colour of a vertex.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    Color4B() = default;
    Color4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
    Color4B(Color3B rgb, uint8_t a) : r(rgb.r), g(rgb.g), b(rgb.b), a(a) {}
    bool operator==(Color4B other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(Color4B other) const { return !(*this == other); }
};

// Floating-point RGBA in [0, 1], for clear colours and uniforms.
struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    Color4F() = default;
    Color4F(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    // Dividing by 255 maps 0 to 0 and 255 to exactly 1; 51 becomes 0.2. Being explicit, it never
    // converts a Color4B unnoticed.
    explicit Color4F(Color4B color)
        : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}
};

} // namespace eng
