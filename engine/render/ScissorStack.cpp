/*
 * Narrows drawing by reading GL's scissor box and test flag, saving both on a stack, and setting a
 * smaller box in their place; popping writes the saved pair back. The state comes from GL itself,
 * not from the stack, so a box set by other code is respected and restored too.
 */
#include "engine/render/ScissorStack.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"

namespace eng {

namespace {

ScissorStack* g_scissorStack = nullptr;

// Edges are rounded, not the origin and size apart, so two rectangles that
// share an edge in points share it in pixels too.
ScissorStack::PixelRect toPixels(const Rect& points, float scaleX, float scaleY) {
    // Sorting the edges first lets a rectangle of negative size work. At scale 1.5, spans 0 to 1
    // and 1 to 2 become 0 to 2 and 2 to 3.
    long left = std::lround(std::min(points.getMinX(), points.getMaxX()) * scaleX);
    long right = std::lround(std::max(points.getMinX(), points.getMaxX()) * scaleX);
    long bottom = std::lround(std::min(points.getMinY(), points.getMaxY()) * scaleY);
    long top = std::lround(std::max(points.getMinY(), points.getMaxY()) * scaleY);
    return {static_cast<GLint>(left), static_cast<GLint>(bottom),
            static_cast<GLsizei>(right - left), static_cast<GLsizei>(top - bottom)};
}

ScissorStack::PixelRect intersect(const ScissorStack::PixelRect& a,
                                  const ScissorStack::PixelRect& b) {
    GLint left = std::max(a.x, b.x);
    GLint bottom = std::max(a.y, b.y);
    GLint right = std::min(a.x + a.width, b.x + b.width);
    GLint top = std::min(a.y + a.height, b.y + b.height);
    // Disjoint spans 0 to 100 and 150 to 200 give left 150 and right 100; the clamp makes that
    // width 0, since glScissor rejects negative sizes.
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

} // namespace

ScissorStack* ScissorStack::getInstance() {
    if (!g_scissorStack) g_scissorStack = new ScissorStack();
    return g_scissorStack;
}

void ScissorStack::destroyInstance() {
    delete g_scissorStack;
    g_scissorStack = nullptr;
}

bool ScissorStack::currentPixelRect(PixelRect* rect) {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    *rect = {box[0], box[1], box[2], box[3]};
    return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

void ScissorStack::push(const Rect& worldPoints, const GLView* view) {
    SavedScissor saved;
    saved.enabled = currentPixelRect(&saved.box);
    m_saved.push_back(saved);

    PixelRect rect =
        toPixels(worldPoints, view ? view->getScaleX() : 1.0f, view ? view->getScaleY() : 1.0f);
    // With the test off, the saved box clips nothing, so it must not narrow the new one.
    if (saved.enabled) rect = intersect(rect, saved.box);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glEnable(GL_SCISSOR_TEST);
}

void ScissorStack::pop() {
    if (m_saved.empty()) {
        log("[scissor] pop without a push: ignored");
        return;
    }
    SavedScissor saved = m_saved.back();
    m_saved.pop_back();
    glScissor(saved.box.x, saved.box.y, saved.box.width, saved.box.height);
    if (!saved.enabled) glDisable(GL_SCISSOR_TEST);
}

} // namespace eng
