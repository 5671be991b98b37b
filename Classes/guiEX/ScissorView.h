#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/RenderCommand.h"
#include "engine/scene/Layer.h"

// A layer that clips everything drawn by itself and its children to its own
// rectangle on the screen. Views inside views draw in the intersection of
// all their rectangles; one that lies wholly outside the clip around it
// draws nothing. The rectangle follows the view wherever its parents move,
// scale or mirror it.
class ScissorView : public eng::Layer {
public:
    // Scripts make one with new and initialise it themselves.
    ScissorView() = default;
    static ScissorView* create();
    static ScissorView* create(eng::Size viewSize);

    bool initWithViewSize(eng::Size viewSize);
    // Also the content size.
    void setViewSize(eng::Size viewSize);
    eng::Size getViewSize() const { return m_viewSize; }
    // The clipping rectangle in world points: the origin in world space and
    // the view size scaled by this node's and every ancestor's scale (a
    // negative scale mirrors it to the other side of the origin).
    eng::Rect getViewRect() const;

    void visit(eng::Renderer* renderer, const eng::Mat4& parentTransform,
               uint32_t parentFlags) override;
    // Queue the clip's start and end around what the view draws.
    void beforeDraw(eng::Renderer* renderer);
    void afterDraw(eng::Renderer* renderer);
    // Run by the renderer: narrow the scissor to the view, bring back the
    // clip around it.
    void onBeforeDraw();
    void onAfterDraw();

private:
    eng::Size m_viewSize;
    // Keeps the clip, the content and the end together whatever the global
    // z-orders of the children.
    eng::GroupCommand m_group;
    eng::CustomCommand m_beforeDraw;
    eng::CustomCommand m_afterDraw;
};
