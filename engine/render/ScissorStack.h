#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class GLView;

// Nested scissor rectangles for clipping views: each push() narrows drawing
// to the intersection of its rectangle with the one in force, pop() brings
// the previous one back (or switches the scissor test off at the bottom).
// Meant to be called from custom render commands, in pairs, while the frame
// renders. It keeps only the GL state it replaced, no GL objects, so a new
// context needs nothing from it. A render texture switches the scissor test
// off while it draws, so a clip pushed on screen does not cut its content
// and one pushed inside it starts afresh. Main thread, context current.
class ScissorStack {
public:
    static ScissorStack* getInstance();
    // Drops the instance (tests, shutdown).
    static void destroyInstance();

    // `worldPoints` in the points of the current target (the screen's design
    // units, or the render texture's), mapped to pixels with the view's scale
    // (one pixel per point with no view). A rectangle outside the one in
    // force leaves nothing to draw until the matching pop().
    void push(const Rect& worldPoints, const GLView* view);
    // Restores the scissor state from before the last push(); one log line
    // and nothing else when nothing was pushed.
    void pop();
    size_t getDepth() const { return m_saved.size(); }

    // Integer pixel rectangle (GL's scissor box order: x, y, width, height).
    struct PixelRect {
        GLint x = 0;
        GLint y = 0;
        GLsizei width = 0;
        GLsizei height = 0;
    };
    // The rectangle drawing is clipped to, in pixels; false when the scissor
    // test is off.
    static bool currentPixelRect(PixelRect* rect);

private:
    ScissorStack() = default;

    struct SavedScissor {
        bool enabled = false;
        PixelRect box;
    };
    std::vector<SavedScissor> m_saved;
};

} // namespace eng
