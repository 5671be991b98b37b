#pragma once

#include <string>

#include "engine/ui/Control.h"

namespace eng {

class Sprite;

// A horizontal slider: a track, a progress sprite over its left part up to
// the value, and a thumb at the value. A touch on the slider moves the value
// to the touch's x, and a drag keeps moving it (value changed on every
// change), besides the control events every control sends. The value stays
// within minimum ... maximum and within the allowed values inside that range
// (setting the minimum or maximum resets its allowed bound to it). The
// content size is the track's size.
class ControlSlider : public Control {
public:
    // Null when a file cannot be loaded.
    static ControlSlider* create(const std::string& trackFile, const std::string& progressFile,
                                 const std::string& thumbFile);
    // Null when a sprite is null.
    static ControlSlider* create(Sprite* track, Sprite* progress, Sprite* thumb);
    ~ControlSlider() override;

    bool initWithSprites(Sprite* track, Sprite* progress, Sprite* thumb);

    // Clamped to the range; sends value changed when it changes.
    void setValue(float value);
    float getValue() const { return m_value; }
    // A minimum above the maximum moves the maximum with it (and the other
    // way round); the value is clamped again (value changed if it moved).
    void setMinimumValue(float minimum);
    float getMinimumValue() const { return m_minimum; }
    void setMaximumValue(float maximum);
    float getMaximumValue() const { return m_maximum; }
    // Bounds inside minimum ... maximum; the value is clamped again.
    void setMinimumAllowedValue(float minimum);
    float getMinimumAllowedValue() const { return m_minimumAllowed; }
    void setMaximumAllowedValue(float maximum);
    float getMaximumAllowedValue() const { return m_maximumAllowed; }

    Sprite* getBackgroundSprite() const { return m_track; }
    Sprite* getProgressSprite() const { return m_progress; }
    Sprite* getThumbSprite() const { return m_thumb; }

    // The value at a point of the control's space (x along the track).
    float valueForLocation(Vec2 location) const;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void needsLayout() override;

protected:
    ControlSlider() = default;

private:
    float clamped(float value) const;
    void reclampValue();

    Sprite* m_track = nullptr;
    Sprite* m_progress = nullptr;
    Sprite* m_thumb = nullptr;
    // The progress sprite's full texture rectangle; the shown part is cut
    // from it.
    Rect m_progressRect;
    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    float m_minimumAllowed = 0;
    float m_maximumAllowed = 1;
};

} // namespace eng
