/*
 * Turns touches into movement and zoom of a container node inside a fixed view rectangle. Touch
 * ids and their view-space points sit in two parallel vectors: one touch drags, two pinch, and
 * releasing a drag hands its last step to a scheduled deceleration that ends by putting the
 * content back inside its offsets. Drags, flicks, zooms and animated moves all set the position
 * through moveContainer, which then notifies. The insets derive from view size, content size and
 * scale, so a change to one of these has to be followed by updateInset.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScissorStack.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace eng {

namespace {

// The two motions have separate keys so that each can end on its own; stopMotion cancels both.
const char* const kAnimationKey = "scrollView.animation";
const char* const kDecelerationKey = "scrollView.deceleration";

// The low bound is applied last and so wins when the bounds cross: value 5 with low 10 and high 0
// gives 10. std::clamp would be undefined there.
float clampBetween(float value, float low, float high) {
    return std::max(std::min(value, high), low);
}

} // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* view = new ScrollView();
    view->initWithViewSize(viewSize, container);
    view->autorelease();
    return view;
}

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

// An existing container marks the view as set up, so a second call changes nothing.
bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    if (m_container) return false;
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);
    // Claimed touches are swallowed so that nothing behind the view scrolls
    // or taps too.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    return touchBeganAt(touch->getID(), touch->getLocation());
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    touchMovedAt(touch->getID(), touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    touchEndedAt(touch->getID(), touch->getLocation());
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    touchCancelledAt(touch->getID(), touch->getLocation());
}

void ScrollView::setViewSize(Size size) {
    m_viewSize = size;
    // The base version is named because this class's own setContentSize resizes the container, not
    // the view.
    Node::setContentSize(size);
    updateInset();
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    if (m_container) removeChild(m_container, true);
    m_container = container;
    m_container->ignoreAnchorPointForPosition(false);
    // With the anchor at its bottom-left corner, the container's position is the content offset
    // itself, and scaling grows the content from that corner; minContainerOffset relies on both.
    m_container->setAnchorPoint({0, 0});
    // Set directly rather than through moveContainer, so the delegate is not told of this reset.
    m_container->setPosition(0, 0);
    addChild(m_container);
    updateInset();
}

// The offset is left as it is, even if the new size puts it out of range, until something
// relocates the container.
void ScrollView::setContentSize(Size size) {
    if (!m_container) return;
    m_container->setContentSize(size);
    updateInset();
}

Size ScrollView::getContainerSize() const {
    return m_container ? m_container->getContentSize() : Size{};
}

Vec2 ScrollView::getContentOffset() const {
    return m_container ? m_container->getPosition() : Vec2{};
}

// The offset is taken as given: neither the insets nor the scroll direction limit it.
void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    stopMotion();
    moveContainer(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float duration) {
    stopMotion();
    // Moving at once here also keeps animateStep from dividing by a zero duration.
    if (duration <= 0) {
        moveContainer(offset);
        return;
    }
    m_animationFrom = getContentOffset();
    m_animationTo = offset;
    m_animationDuration = duration;
    m_animationElapsed = 0;
    schedule([this](float dt) { animateStep(dt); }, 0, kAnimationKey);
}

// Eases out (fast start, soft landing), and lands exactly on the target.
void ScrollView::animateStep(float dt) {
    m_animationElapsed += dt;
    float t = std::min(1.0f, m_animationElapsed / m_animationDuration);
    if (t >= 1) {
        // Unscheduled before the last move, because the delegate may start a new animation from
        // its callback, and a later unschedule would cancel that one under the same key.
        unschedule(kAnimationKey);
        moveContainer(m_animationTo);
        return;
    }
    // Halfway through the time, t = 0.5 gives 1 - 0.25 = 0.75 of the distance.
    float eased = 1 - (1 - t) * (1 - t);
    moveContainer(m_animationFrom + (m_animationTo - m_animationFrom) * eased);
}

// A coasting flick does not count, as it runs under the other key; the bounce after it does.
bool ScrollView::isAnimating() const { return isScheduled(kAnimationKey); }

void ScrollView::moveContainer(Vec2 offset) {
    if (!m_container) return;
    m_container->setPosition(offset);
    notifyScrolled();
}

void ScrollView::notifyScrolled() {
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::stopMotion() {
    unschedule(kAnimationKey);
    unschedule(kDecelerationKey);
}

// A view 100 high over content 300 high gives -200 at scale 1 and -500 at scale 2; content 60 high
// gives +40.
Vec2 ScrollView::minContainerOffset() const {
    if (!m_container) return {};
    Size content = m_container->getContentSize();
    return {m_viewSize.width - content.width * m_container->getScaleX(),
            m_viewSize.height - content.height * m_container->getScaleY()};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

// Content smaller than the view rests at the min offset (above max), so the
// insets are measured from whichever of the two is further out.
void ScrollView::updateInset() {
    if (!m_container) return;
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    // For a view 100 high and content 300 high, the offsets -200 to 0 widen by 20 to insets of
    // -220 to 20.
    Vec2 margin{m_viewSize.width * kInsetRatio, m_viewSize.height * kInsetRatio};
    m_minInset = Vec2{std::min(low.x, high.x), std::min(low.y, high.y)} - margin;
    m_maxInset = Vec2{std::max(low.x, high.x), std::max(low.y, high.y)} + margin;
}

Vec2 ScrollView::clampToInsets(Vec2 offset) const {
    return {clampBetween(offset.x, m_minInset.x, m_maxInset.x),
            clampBetween(offset.y, m_minInset.y, m_maxInset.y)};
}

Vec2 ScrollView::constrainToDirection(Vec2 step) const {
    switch (m_direction) {
    case Direction::kHorizontal:
        return {step.x, 0};
    case Direction::kVertical:
        return {0, step.y};
    case Direction::kBoth:
        return step;
    case Direction::kNone:
        break;
    }
    return {0, 0};
}

// Only the scrolling axes are put back: a vertical list narrower than its
// view keeps its x.
void ScrollView::relocateContainer(bool animated) {
    Vec2 offset = getContentOffset();
    Vec2 low = minContainerOffset();
    Vec2 high = maxContainerOffset();
    Vec2 target = offset;
    bool horizontal = m_direction == Direction::kHorizontal || m_direction == Direction::kBoth;
    bool vertical = m_direction == Direction::kVertical || m_direction == Direction::kBoth;
    // The min offset is applied last so that it wins for small content: with min 40 and max 0, an
    // offset of 10 becomes 0 and then 40.
    if (horizontal) target.x = std::max(std::min(offset.x, high.x), low.x);
    if (vertical) target.y = std::max(std::min(offset.y, high.y), low.y);
    // Content already in place starts no animation and sends no notification.
    if (target != offset) setContentOffset(target, animated);
}

void ScrollView::setZoomScale(float scale) {
    if (!m_container) return;
    scale = clampBetween(scale, m_minScale, m_maxScale);
    float old = m_container->getScale();
    // The old scale is a divisor below, so it must be positive.
    if (scale == old || scale <= 0 || old <= 0) return;
    // The content point under the view's centre stays there.
    Vec2 centre{m_viewSize.width / 2, m_viewSize.height / 2};
    // With the centre at 50 and an offset of -50, content point 100 is under the centre. Going
    // from scale 1 to 2 gives 50 - 100 * 2 = -150, and the point lands at -150 + 200 = 50 again.
    Vec2 offset = centre - (centre - getContentOffset()) * (scale / old);
    m_container->setScale(scale);
    // The insets are renewed before the delegate is called, so it reads limits that match the new
    // scale; the offset still is the old one until moveContainer runs.
    updateInset();
    if (m_delegate) m_delegate->scrollViewDidZoom(this);
    moveContainer(offset);
}

float ScrollView::getZoomScale() const { return m_container ? m_container->getScale() : 1.0f; }

bool ScrollView::containsWorldPoint(Vec2 location) const {
    Vec2 point = convertToNodeSpace(location);
    return Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(point);
}

// The id must be tracked, since an unknown one would index past the end; callers check first. The
// reference lasts only until a touch is added or removed.
Vec2& ScrollView::touchPoint(int touchId) {
    auto found = std::find(m_touches.begin(), m_touches.end(), touchId);
    return m_touchPoints[static_cast<size_t>(found - m_touches.begin())];
}

bool ScrollView::touchBeganAt(int touchId, Vec2 location) {
    // A third touch is refused while two are tracked.
    if (!isTouchEnabled() || !isVisible() || m_touches.size() >= 2) return false;
    if (std::find(m_touches.begin(), m_touches.end(), touchId) != m_touches.end()) return false;
    if (!containsWorldPoint(location)) return false;
    Vec2 point = convertToNodeSpace(location);
    // Both vectors grow and shrink together, because an id's index also finds its point.
    m_touches.push_back(touchId);
    m_touchPoints.push_back(point);
    if (m_touches.size() == 1) {
        // A touch catches a moving list.
        stopMotion();
        m_dragStart = point;
        m_scrollDistance = {0, 0};
        m_touchMoved = false;
        m_dragging = true;
    } else {
        m_dragging = false;
        startPinch();
    }
    return true;
}

void ScrollView::touchMovedAt(int touchId, Vec2 location) {
    if (std::find(m_touches.begin(), m_touches.end(), touchId) == m_touches.end()) return;
    Vec2 point = convertToNodeSpace(location);
    if (m_touches.size() == 1) {
        // dragTo stores the new point itself, as it still needs the previous one to work out the
        // step.
        if (m_dragging) dragTo(point);
        return;
    }
    touchPoint(touchId) = point;
    pinchTo();
}

// Until the touch has gone kDragThreshold from where it began it is a tap
// and the content stays; the first real step then carries the whole way so
// far, so the content always moves by the drag.
void ScrollView::dragTo(Vec2 point) {
    // This point stays at the start until the threshold is passed: from 10, a move to 13 does
    // nothing, and a move to 16 then gives a step of 6.
    Vec2& last = touchPoint(m_touches.front());
    if (!m_touchMoved) {
        if (point.distance(m_dragStart) < kDragThreshold) return;
        m_touchMoved = true;
    }
    Vec2 step = constrainToDirection(point - last);
    // Updated even while drag scrolling is off, so that switching it on during a drag does not
    // make the content jump.
    last = point;
    if (!m_dragScrollEnabled) {
        m_scrollDistance = {0, 0};
        return;
    }
    m_scrollDistance = step;
    moveContainer(clampToInsets(getContentOffset() + step));
}

void ScrollView::startPinch() {
    m_pinchStartDistance = m_touchPoints[0].distance(m_touchPoints[1]);
    m_pinchStartScale = getZoomScale();
}

void ScrollView::pinchTo() {
    // Two touches on the same spot give no ratio to scale by.
    if (m_pinchStartDistance <= 0) return;
    float distance = m_touchPoints[0].distance(m_touchPoints[1]);
    // Measured from the pinch's start: fingers going from 100 to 150 points apart turn scale 1
    // into 1.5, before setZoomScale applies its limits.
    setZoomScale(m_pinchStartScale * distance / m_pinchStartDistance);
}

void ScrollView::touchEndedAt(int touchId, Vec2 /*location*/) {
    if (std::find(m_touches.begin(), m_touches.end(), touchId) == m_touches.end()) return;
    // Both flags are read before removeTouch, which shortens the list and may clear m_touchMoved.
    bool pinching = m_touches.size() == 2;
    bool flicked = m_touches.size() == 1 && m_touchMoved && m_dragScrollEnabled;
    removeTouch(touchId);
    if (flicked)
        startDeceleration();
    else if (pinching)
        relocateContainer(true);
}

void ScrollView::touchCancelledAt(int touchId, Vec2 /*location*/) {
    if (std::find(m_touches.begin(), m_touches.end(), touchId) == m_touches.end()) return;
    removeTouch(touchId);
    // A cancelled drag never flicks; the content just returns once no touch is left.
    if (m_touches.empty()) relocateContainer(true);
}

void ScrollView::removeTouch(int touchId) {
    auto found = std::find(m_touches.begin(), m_touches.end(), touchId);
    if (found == m_touches.end()) return;
    // The point goes first, because erasing from m_touches invalidates the iterator its index
    // comes from.
    m_touchPoints.erase(m_touchPoints.begin() + (found - m_touches.begin()));
    m_touches.erase(found);
    // What is left of a pinch does not start dragging.
    m_dragging = false;
    if (m_touches.empty()) m_touchMoved = false;
}

void ScrollView::startDeceleration() {
    schedule([this](float dt) { decelerate(dt); }, 0, kDecelerationKey);
}

// Per frame, not per second: a flick's length follows its last drag step, the
// way the finger left it.
void ScrollView::decelerate(float /*dt*/) {
    // A last step of 10 moves the content 10, 9.5, 9.025 and so on, about 180 points over 45
    // frames if no inset is met. A zero step ends on the first frame, which is how a drag held
    // still past the edge gets back.
    Vec2 wanted = getContentOffset() + m_scrollDistance;
    Vec2 reached = clampToInsets(wanted);
    moveContainer(reached);
    m_scrollDistance = m_scrollDistance * kDecelerationFactor;
    bool slow = std::fabs(m_scrollDistance.x) <= kMinDecelerationStep &&
                std::fabs(m_scrollDistance.y) <= kMinDecelerationStep;
    if (reached != wanted || slow) {
        // Needed explicitly, since relocateContainer stops nothing when the content is already in
        // range.
        unschedule(kDecelerationKey);
        relocateContainer(true);
    }
}

Rect ScrollView::viewRectInWorld() const {
    Vec2 a = convertToWorldSpace({0, 0});
    Vec2 b = convertToWorldSpace({m_viewSize.width, m_viewSize.height});
    // The minimum and the absolute differences keep the size positive when the view is mirrored.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

void ScrollView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) return;
    if (!m_clippingToBounds) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    Rect clip = viewRectInWorld();
    // The push and the pop run when the renderer executes the commands, around those the children
    // queue in between. The rectangle is captured by value because this call has returned by then.
    m_clipBegin.init(getGlobalZOrder(), [clip] {
        ScissorStack::getInstance()->push(clip, Director::getInstance()->getOpenGLView());
    });
    renderer->addCommand(&m_clipBegin);
    Layer::visit(renderer, parentTransform, parentFlags);
    m_clipEnd.init(getGlobalZOrder(), [] { ScissorStack::getInstance()->pop(); });
    renderer->addCommand(&m_clipEnd);
}

// A view that leaves the scene hears no more of its touches.
void ScrollView::onExit() {
    stopMotion();
    // Touches left here would still count towards the limit of two when the view comes back.
    m_touches.clear();
    m_touchPoints.clear();
    m_dragging = false;
    m_touchMoved = false;
    Layer::onExit();
}

} // namespace eng
