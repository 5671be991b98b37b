/*
 * Shows a percentage as the length of one retained child sprite. A new value goes through
 * setPercentage to updateProgress, which works out the sprite's size from the percentage and the
 * stored dimensions. Direction is only a matter of which corner the sprite is pinned by, so
 * reversing leaves its size alone. Without a sprite the colour and opacity getters fall back to
 * defaults.
 */
#include "Classes/guiEX/CustomProgressTimer.h"

#include <algorithm>

#include "engine/ui/Scale9Sprite.h"

CustomProgressTimer* CustomProgressTimer::create(eng::Scale9Sprite* sprite, eng::Size dimensions) {
    if (!sprite) return nullptr;
    auto* bar = new CustomProgressTimer();
    if (!bar->initWithSprite(sprite, dimensions)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

CustomProgressTimer* CustomProgressTimer::create(const std::string& file, eng::Size dimensions) {
    return create(eng::Scale9Sprite::create(file), dimensions);
}

CustomProgressTimer::~CustomProgressTimer() {
    if (m_sprite) m_sprite->release();
}

bool CustomProgressTimer::initWithSprite(eng::Scale9Sprite* sprite, eng::Size dimensions) {
    setPercentage(0);
    setAnchorPoint({0.5f, 0.5f});
    m_reverse = false;
    m_dimensions = dimensions;
    setContentSize(dimensions);
    setSprite(sprite);
    if (m_sprite) {
        m_sprite->setAnchorPoint({0, 0});
        m_sprite->setPosition(0, 0);
    }
    return true;
}

void CustomProgressTimer::setPercentage(float percentage) {
    if (percentage == m_percentage) return;
    // The comparison above sees the raw value: 150 on a full bar passes it, is clamped to 100 and
    // just sets the same size again.
    m_percentage = std::clamp(percentage, kMinPercentage, kMaxPercentage);
    updateProgress();
}

void CustomProgressTimer::updateProgress() {
    // At 25 with dimensions of 200 x 20, the sprite becomes 25 / 100 * 200 = 50 wide and 20 high.
    if (m_sprite)
        m_sprite->setPreferredSize(
            {m_percentage / kMaxPercentage * m_dimensions.width, m_dimensions.height});
}

void CustomProgressTimer::setReverseProgress(bool reverse) {
    if (reverse == m_reverse) return;
    m_reverse = reverse;
    if (!m_sprite) return;
    if (m_reverse) {
        // Pinned by its top right corner to the bar's, so the right edge stays put and a wider
        // sprite reaches further left.
        m_sprite->setAnchorPoint({1, 1});
        m_sprite->setPosition(m_dimensions.width, m_dimensions.height);
    } else {
        m_sprite->setAnchorPoint({0, 0});
        m_sprite->setPosition(0, 0);
    }
}

// A replaced sprite leaves the bar: kept as a child it would go on drawing a
// stale bar under the new one.
void CustomProgressTimer::setSprite(eng::Scale9Sprite* sprite) {
    if (sprite == m_sprite) return;
    if (sprite) sprite->retain();
    if (m_sprite) {
        // The bar's own reference keeps the old sprite alive through the removal, so it is given
        // up only afterwards.
        m_sprite->removeFromParentAndCleanup(true);
        m_sprite->release();
    }
    m_sprite = sprite;
    if (m_sprite) addChild(m_sprite);
}

void CustomProgressTimer::setDimensions(eng::Size dimensions) { m_dimensions = dimensions; }

void CustomProgressTimer::setColor(eng::Color3B color) {
    if (m_sprite) m_sprite->setColor(color);
}

eng::Color3B CustomProgressTimer::getColor() const {
    return m_sprite ? m_sprite->getColor() : eng::Color3B::WHITE;
}

void CustomProgressTimer::setOpacity(uint8_t opacity) {
    if (m_sprite) m_sprite->setOpacity(opacity);
}

uint8_t CustomProgressTimer::getOpacity() const { return m_sprite ? m_sprite->getOpacity() : 255; }
