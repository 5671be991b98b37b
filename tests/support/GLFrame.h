#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"

namespace eng {
class Scene;
}

namespace mobrel::test {

// A headless GL frame for pixel tests: a director with an EGL pbuffer view of
// width x height pixels and the same design resolution (one point is one
// pixel), torn down again by the destructor (director, caches and all).
// Keep frames small: the software rasteriser is slow.
class GLFrame {
public:
    GLFrame(int width, int height);
    ~GLFrame();
    GLFrame(const GLFrame&) = delete;
    GLFrame& operator=(const GLFrame&) = delete;

    // False when no GL context could be made; tests skip then.
    bool ready() const { return m_ready; }

    // Runs `scene` (the director's first scene, or a replacement).
    void show(eng::Scene* scene);
    // One director frame of dt seconds: scheduler, actions, visit, render.
    void step(float dt = 1.0f / 60);

    // The pixel at (x, y) of the last frame, (0, 0) the bottom-left corner.
    eng::Color4B pixel(int x, int y) const;
    // All pixels, rows bottom to top, RGBA.
    std::vector<uint8_t> pixels() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width;
    int m_height;
    bool m_ready = false;
};

// The pixel at (x, y) of the current framebuffer, (0, 0) bottom left.
eng::Color4B readPixel(int x, int y);
// "r,g,b,a" for failure messages.
std::string describe(eng::Color4B color);
// Each channel within `tolerance` of the expected one.
bool near(eng::Color4B actual, eng::Color4B expected, int tolerance = 2);

} // namespace mobrel::test
