/*
 * Builds a slider from three retained sprites and keeps its value, thumb and cut progress texture
 * in step. Touches become values through valueForLocation; setValue then clamps them, lays the
 * sprites out again and sends value changed. Range changes go through reclampValue, which ends in
 * that same setValue or, when the value holds, in a layout alone.
 */
#include "engine/ui/ControlSlider.h"

#include <algorithm>

#include "engine/scene/Sprite.h"

namespace eng {

ControlSlider* ControlSlider::create(const std::string& trackFile, const std::string& progressFile,
                                     const std::string& thumbFile) {
    return create(Sprite::create(trackFile), Sprite::create(progressFile),
                  Sprite::create(thumbFile));
}

ControlSlider* ControlSlider::create(Sprite* track, Sprite* progress, Sprite* thumb) {
    auto* slider = new ControlSlider();
    // A failed init has stored no sprites, so the slider can be deleted at once, before it is
    // autoreleased.
    if (!slider->initWithSprites(track, progress, thumb)) {
        delete slider;
        return nullptr;
    }
    slider->autorelease();
    return slider;
}

ControlSlider::~ControlSlider() {
    for (Sprite* sprite : {m_track, m_progress, m_thumb})
        if (sprite) sprite->release();
}

bool ControlSlider::initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb) {
    if (!track || !progress || !thumb || !Control::init()) return false;
    m_track = track;
    m_progress = progress;
    m_thumb = thumb;
    for (Sprite* sprite : {m_track, m_progress, m_thumb})
        sprite->retain();
    // Kept before needsLayout first runs, because that call narrows the sprite's own rectangle.
    m_progressRect = progress->getTextureRect();
    setContentSize(track->getContentSize());
    m_track->setAnchorPoint({0.5f, 0.5f});
    m_progress->setAnchorPoint({0, 0.5f});
    m_thumb->setAnchorPoint({0.5f, 0.5f});
    addChild(m_track, 0);
    addChild(m_progress, 1);
    addChild(m_thumb, 2);
    needsLayout();
    return true;
}

// The low bound wins when bounds cross, since std::clamp needs low not above high. With a range of
// 8 to 10 and an allowed maximum of 6, low is 8 and high is max(8, 6) = 8, so the result is 8.
float ControlSlider::clamped(float value) const {
    float low = std::max(m_minimum, m_minimumAllowed);
    float high = std::max(low, std::min(m_maximum, m_maximumAllowed));
    return std::clamp(value, low, high);
}

void ControlSlider::setValue(float value) {
    value = clamped(value);
    // Dragging on past an end of the track gives the same value again and sends nothing.
    if (value == m_value) return;
    m_value = value;
    needsLayout();
    sendActionsForControlEvents(kEventValueChanged);
}

void ControlSlider::reclampValue() {
    // The stored value may lie outside a new range: setValue would compare
    // against it, so move it first and tell only when it changed.
    float value = clamped(m_value);
    // An unchanged value still needs a layout: 5 sits halfway along 0 to 10 but a quarter along 0
    // to 20.
    if (value == m_value) {
        needsLayout();
        return;
    }
    setValue(value);
}

void ControlSlider::setMinimumValue(float minimum) {
    m_minimum = minimum;
    m_minimumAllowed = minimum;
    if (m_maximum < minimum) m_maximum = m_maximumAllowed = minimum;
    reclampValue();
}

void ControlSlider::setMaximumValue(float maximum) {
    m_maximum = maximum;
    m_maximumAllowed = maximum;
    if (m_minimum > maximum) m_minimum = m_minimumAllowed = maximum;
    reclampValue();
}

void ControlSlider::setMinimumAllowedValue(float minimum) {
    m_minimumAllowed = minimum;
    reclampValue();
}

void ControlSlider::setMaximumAllowedValue(float maximum) {
    m_maximumAllowed = maximum;
    reclampValue();
}

float ControlSlider::valueForLocation(Vec2 location) const {
    float width = getContentSize().width;
    float fraction = width > 0 ? std::clamp(location.x / width, 0.0f, 1.0f) : 0;
    return m_minimum + fraction * (m_maximum - m_minimum);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event* event) {
    if (!Control::onTouchBegan(touch, event)) return false;
    setValue(valueForLocation(getTouchLocation(touch)));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event* event) {
    Control::onTouchMoved(touch, event);
    setValue(valueForLocation(getTouchLocation(touch)));
}

void ControlSlider::needsLayout() {
    if (!m_track) return;
    Size size = getContentSize();
    float range = m_maximum - m_minimum;
    // An empty range would divide by zero, so it puts the thumb at the left end. For 2.5 in 0 to
    // 10 the fraction is 0.25: on a track 200 wide the thumb stands at x 50.
    float fraction = range > 0 ? (m_value - m_minimum) / range : 0;
    m_track->setPosition(size.width / 2, size.height / 2);
    m_thumb->setPosition(fraction * size.width, size.height / 2);
    m_progress->setPosition(0, size.height / 2);
    Rect shown = m_progressRect;
    shown.size.width = m_progressRect.size.width * fraction;
    m_progress->setTextureRect(shown);
}

} // namespace eng
