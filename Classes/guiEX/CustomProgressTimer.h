#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/ColorNode.h"

namespace eng {
class Scale9Sprite;
}

// A progress bar (0 to 100) drawn by stretching a nine-part sprite: its width
// is the percentage of the bar's width, its height the bar's, growing from the
// left edge (from the right in reverse). Colour and opacity are the sprite's.
class CustomProgressTimer : public eng::ColorNode {
public:
    // Scripts make one with new and initialise it themselves.
    CustomProgressTimer() = default;
    static constexpr float kMinPercentage = 0;
    static constexpr float kMaxPercentage = 100;

    // Null for a null sprite.
    static CustomProgressTimer* create(eng::Scale9Sprite* sprite, eng::Size dimensions);
    // Null when the image cannot be loaded.
    static CustomProgressTimer* create(const std::string& file, eng::Size dimensions);
    ~CustomProgressTimer() override;

    bool initWithSprite(eng::Scale9Sprite* sprite, eng::Size dimensions);

    // Clamped to 0 ... 100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    void setReverseProgress(bool reverse);
    void setReverseDirection(bool reverse) { setReverseProgress(reverse); }
    bool isReverseDirection() const { return m_reverse; }
    // The new sprite joins the bar as it is (anchor and position kept).
    void setSprite(eng::Scale9Sprite* sprite);
    eng::Scale9Sprite* getScale9Sprite() const { return m_sprite; }
    // Stored; the sprite follows on the next percentage change.
    virtual void setDimensions(eng::Size dimensions);
    virtual eng::Size getDimensions() const { return m_dimensions; }
    void updateProgress();

    void setColor(eng::Color3B color) override;
    virtual eng::Color3B getColor() const;
    void setOpacity(uint8_t opacity) override;
    virtual uint8_t getOpacity() const;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    void updateColor() override {}

private:
    float m_percentage = 0;
    eng::Scale9Sprite* m_sprite = nullptr;
    bool m_reverse = false;
    eng::Size m_dimensions;
};
