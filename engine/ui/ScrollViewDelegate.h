#pragma once

namespace eng {

class ScrollView;

// What a scroll view tells its owner. Both notifications default to nothing,
// so a delegate overrides only what it watches.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    // The content offset changed: a drag step, a deceleration step, every
    // step of an animated move, or a direct set.
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    // The zoom scale changed.
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

} // namespace eng
