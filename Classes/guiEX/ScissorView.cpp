/*
 * Clips a layer by queuing render commands around its content instead of touching the scissor
 * during the visit. The visit opens a group, queues the start command, lets the base layer queue
 * its drawing, queues the end command and closes the group. When the renderer later runs the two
 * callbacks, they push and pop the shared scissor stack, so both must be queued together.
 */
#include "Classes/guiEX/ScissorView.h"

#include "engine/render/Renderer.h"
#include "engine/render/ScissorStack.h"
#include "engine/scene/Director.h"

ScissorView* ScissorView::create() {
    auto* view = new ScissorView();
    view->autorelease();
    return view;
}

ScissorView* ScissorView::create(eng::Size viewSize) {
    ScissorView* view = create();
    view->initWithViewSize(viewSize);
    return view;
}

bool ScissorView::initWithViewSize(eng::Size viewSize) {
    setViewSize(viewSize);
    return true;
}

void ScissorView::setViewSize(eng::Size viewSize) {
    m_viewSize = viewSize;
    setContentSize(viewSize);
}

eng::Rect ScissorView::getViewRect() const {
    eng::Vec2 origin = convertToWorldSpace({0, 0});
    float scaleX = 1;
    float scaleY = 1;
    for (const eng::Node* node = this; node; node = node->getParent()) {
        scaleX *= node->getScaleX();
        scaleY *= node->getScaleY();
    }
    // With width 100, scale -0.5 and origin 200, the origin moves to 150 and the scale becomes
    // 0.5, giving the span 150 to 200.
    if (scaleX < 0) {
        origin.x += scaleX * m_viewSize.width;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        origin.y += scaleY * m_viewSize.height;
        scaleY = -scaleY;
    }
    return eng::Rect(origin.x, origin.y, m_viewSize.width * scaleX, m_viewSize.height * scaleY);
}

void ScissorView::visit(eng::Renderer* renderer, const eng::Mat4& parentTransform,
                        uint32_t parentFlags) {
    if (!isVisible()) return;
    renderer->pushGroup(&m_group, getGlobalZOrder());
    beforeDraw(renderer);
    eng::Layer::visit(renderer, parentTransform, parentFlags);
    afterDraw(renderer);
    renderer->popGroup();
}

void ScissorView::beforeDraw(eng::Renderer* renderer) {
    // The renderer receives a pointer to a member and the callback captures this, so the view must
    // still exist when the queue runs.
    m_beforeDraw.init(getGlobalZOrder(), [this] { onBeforeDraw(); });
    renderer->addCommand(&m_beforeDraw);
}

void ScissorView::afterDraw(eng::Renderer* renderer) {
    m_afterDraw.init(getGlobalZOrder(), [this] { onAfterDraw(); });
    renderer->addCommand(&m_afterDraw);
}

void ScissorView::onBeforeDraw() {
    eng::Director* director = eng::Director::existingInstance();
    eng::ScissorStack::getInstance()->push(getViewRect(),
                                           director ? director->getOpenGLView() : nullptr);
}

void ScissorView::onAfterDraw() { eng::ScissorStack::getInstance()->pop(); }
