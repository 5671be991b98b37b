#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/RenderCommand.h"
#include "engine/scene/Layer.h"

namespace eng {

class ScrollViewDelegate;

// A window of `viewSize` points onto a larger content node (the container)
// that the user drags, flicks and pinches. The content offset is the
// container's position in the view: (0, 0) puts the container's bottom-left
// corner at the view's; scrolling towards the content's end makes it
// negative. The content may be dragged past its edges by a fifth of the
// view (the insets); on release it decelerates and then bounces back inside
// the container offsets.
//
// Touches arrive through touchBeganAt/MovedAt/EndedAt/CancelledAt with a
// touch id and its location in world points; subclasses extend those. The
// layer's touch hooks (on from the start, scene-graph order, swallowing what
// they claim) feed them from the director's touches. Deceleration
// and animated moves run on the node's schedules, so only while the view is
// running. Main thread only.
class ScrollView : public Layer {
public:
    // The codes scripts and widgets store.
    enum class Direction : int { kNone = -1, kHorizontal = 0, kVertical = 1, kBoth = 2 };

    // Each deceleration frame keeps this share of the previous frame's step.
    static constexpr float kDecelerationFactor = 0.95f;
    // Deceleration stops once a frame's step is at most this long (points)...
    static constexpr float kMinDecelerationStep = 1.0f;
    // ...or once the content reaches an inset: how far past its edge the
    // content may go, as a share of the view size.
    static constexpr float kInsetRatio = 0.2f;
    // A touch becomes a drag once it is this far (points) from where it began.
    static constexpr float kDragThreshold = 5.0f;
    // How long the animated relocation after a bounce takes, seconds.
    static constexpr float kBounceDuration = 0.15f;

    // An autoreleased view of `viewSize` over `container` (a new empty node
    // when null). Vertical, touch and drag scrolling on, clipping on.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    ~ScrollView() override;

    // Installs the container and the view size; false when already set up.
    virtual bool initWithViewSize(Size viewSize, Node* container);

    Size getViewSize() const { return m_viewSize; }
    void setViewSize(Size size);

    Node* getContainer() const { return m_container; }
    // Replaces the content node (retained; its anchor becomes (0, 0)).
    void setContainer(Node* container);

    Direction getDirection() const { return m_direction; }
    virtual void setDirection(Direction direction) { m_direction = direction; }

    // The size of the content (the container's content size, before zoom).
    void setContentSize(Size size) override;
    Size getContainerSize() const;

    Vec2 getContentOffset() const;
    // Moves the content; animated, it takes kBounceDuration seconds. Stops a
    // running animation or deceleration either way.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves the content over `duration` seconds, telling the delegate at
    // every step; a duration of 0 or less moves at once.
    void setContentOffsetInDuration(Vec2 offset, float duration);
    // The offsets between which the content fills the view: max is (0, 0),
    // min puts the content's far end at the view's far edge. Content smaller
    // than the view has min above max; relocation then favours min (the
    // content's top at the view's top).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // The deceleration limits: the offsets a drag or a flick may reach.
    // Recomputed (by updateInset) when the view, content or zoom changes.
    Vec2 getMinInset() const { return m_minInset; }
    Vec2 getMaxInset() const { return m_maxInset; }
    void setMinInset(Vec2 inset) { m_minInset = inset; }
    void setMaxInset(Vec2 inset) { m_maxInset = inset; }
    virtual void updateInset();

    // Off: touches are still tracked (taps work) but moves leave the content.
    void setDragScrollEnabled(bool enabled) { m_dragScrollEnabled = enabled; }
    bool isDragScrollEnabled() const { return m_dragScrollEnabled; }

    // Zoom of the container, kept inside [min, max] (both 1 by default), about
    // the view's centre.
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { m_minScale = scale; }
    void setMaxScale(float scale) { m_maxScale = scale; }
    float getMinScale() const { return m_minScale; }
    float getMaxScale() const { return m_maxScale; }

    // On: the content shows only inside the view rectangle (scissor).
    void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
    bool isClippingToBounds() const { return m_clippingToBounds; }

    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // Touch state, for widgets built on the view.
    const std::vector<int>& getTouches() const { return m_touches; }
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    void setTouchMoved(bool moved) { m_touchMoved = moved; }
    void setDragging(bool dragging) { m_dragging = dragging; }
    // The last drag step (points, in the view's space): what deceleration
    // continues from.
    Vec2 getScrollDistance() const { return m_scrollDistance; }
    // Forgets a tracked touch; the drag ends with the last one.
    void removeTouch(int touchId);
    // True while an animated move runs.
    bool isAnimating() const;

    // True when the touch (world points) is claimed: touch on, visible, and
    // inside the view. One touch drags; two pinch-zoom.
    virtual bool touchBeganAt(int touchId, Vec2 location);
    virtual void touchMovedAt(int touchId, Vec2 location);
    virtual void touchEndedAt(int touchId, Vec2 location);
    virtual void touchCancelledAt(int touchId, Vec2 location);

    // The layer's hooks, forwarded to the forms above.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // Whether a point in world coordinates falls inside the view.
    bool containsWorldPoint(Vec2 location) const;

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onExit() override;

protected:
    ScrollView();
    // Runs after every offset change: tells the delegate. Subclasses that lay
    // out on scroll extend it.
    virtual void notifyScrolled();
    // Puts the content back inside the container offsets.
    void relocateContainer(bool animated);

private:
    Vec2 clampToInsets(Vec2 offset) const;
    Vec2 constrainToDirection(Vec2 step) const;
    void moveContainer(Vec2 offset);
    void stopMotion();
    void startDeceleration();
    void decelerate(float dt);
    void animateStep(float dt);
    void dragTo(Vec2 viewPoint);
    void startPinch();
    void pinchTo();
    Rect viewRectInWorld() const;
    // The tracked touch's current location in view space.
    Vec2& touchPoint(int touchId);

    Size m_viewSize;
    Node* m_container = nullptr;
    Direction m_direction = Direction::kVertical;
    ScrollViewDelegate* m_delegate = nullptr;
    bool m_dragScrollEnabled = true;
    bool m_clippingToBounds = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    std::vector<int> m_touches;
    std::vector<Vec2> m_touchPoints;
    Vec2 m_dragStart;
    Vec2 m_scrollDistance;
    Vec2 m_minInset;
    Vec2 m_maxInset;
    float m_minScale = 1;
    float m_maxScale = 1;
    float m_pinchStartDistance = 0;
    float m_pinchStartScale = 1;
    Vec2 m_animationFrom;
    Vec2 m_animationTo;
    float m_animationDuration = 0;
    float m_animationElapsed = 0;
    CustomCommand m_clipBegin;
    CustomCommand m_clipEnd;
};

} // namespace eng
