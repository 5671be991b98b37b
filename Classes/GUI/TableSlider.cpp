/*
 * Shows how far a table has scrolled by moving a piece along a track node. attach puts the track
 * on the layer under a fixed tag and ends with update, which looks up track and piece by their
 * tags, so no node is remembered between calls. TableViewLayer calls update again on every scroll
 * notification.
 */
#include "Classes/GUI/TableSlider.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/ui/ScrollView.h"

using Direction = eng::ScrollView::Direction;

namespace {

// How far along a track of `length` the offset is between low and high; the
// start when there is no range (the division would be undefined).
double shareOfTrack(float offset, float low, float high, float length) {
    // With low -300, high 0, length 200 and offset -150 the result is 150 * 200 / 300 = 100, the
    // middle of the track.
    float range = high - low;
    if (range == 0) return 0;
    return static_cast<double>((offset - low) * length / range);
}

} // namespace

void TableSlider::attach(eng::Node* layer, eng::ScrollView* table, eng::Node* node, float offset) {
    if (!node) {
        eng::log("Assert failed: TableViewLayer:slider is null");
        return;
    }
    if (!table) return;
    // update finds the slider by this tag, so the previous one has to go before the new one is
    // added.
    layer->removeChildByTag(kSliderTag, true);
    node->setAnchorPoint({0, 0.5f});
    eng::Size view = table->getViewSize();
    float x = 0;
    if (table->getDirection() == Direction::kVertical)
        x = view.width - node->getContentSize().width * node->getScaleX() - offset;
    node->setPosition(x, view.height * 0.5f);
    if (!table->isDragScrollEnabled()) node->setVisible(false);
    layer->addChild(node, kSliderZOrder, kSliderTag);
    update(layer, table);
}

void TableSlider::update(eng::Node* layer, eng::ScrollView* table) {
    if (!table || !table->isDragScrollEnabled()) return;
    eng::Node* slider = layer->getChildByTag(kSliderTag);
    eng::Node* piece = slider ? slider->getChildByTag(kPieceTag) : nullptr;
    if (!piece) return;
    // attach may have hidden the slider while dragging was off; it reappears here once dragging is
    // on.
    slider->setVisible(true);
    eng::Vec2 o = table->getContentOffset();
    eng::Vec2 lo = table->minContainerOffset();
    eng::Vec2 hi = table->maxContainerOffset();
    eng::Size track = slider->getContentSize();
    eng::Size bar = piece->getContentSize();
    eng::Vec2 at = piece->getPosition();
    if (table->getDirection() == Direction::kHorizontal) {
        at.x = static_cast<float>(shareOfTrack(o.x, lo.x, hi.x, track.width));
    } else {
        // For a track of 200 and a bar of 40 the minimum offset gives 200, held to 180, and the
        // maximum gives 0, held to 20.
        double y = track.height - shareOfTrack(o.y, lo.y, hi.y, track.height);
        double top = track.height - bar.height * 0.5;
        double bottom = bar.height * 0.5;
        y = std::max(std::min(y, top), bottom);
        at.y = static_cast<float>(y);
    }
    piece->setPosition(at);
}
