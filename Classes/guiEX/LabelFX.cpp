/*
 * Keeps a text label's outline in step with its text and colours. A new text gets its outline at
 * once; colour changes only set m_dirty, and visit applies the outline before the base class
 * draws. Opacity stays out of the text colour and travels in the quad colour instead.
 */
#include "Classes/guiEX/LabelFX.h"

LabelFX::LabelFX() = default;

LabelFX* LabelFX::create(const std::string& text, const std::string& fontName, float fontSize,
                         eng::Size dimensions, eng::TextHAlignment hAlignment,
                         eng::TextVAlignment vAlignment, int shadowSize, eng::Color4B shadowColor) {
    return eng::autoreleasedIfInitialised(new LabelFX(), [&](LabelFX* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment,
                                     shadowSize, shadowColor);
    });
}

bool LabelFX::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                             eng::Size dimensions, eng::TextHAlignment hAlignment,
                             eng::TextVAlignment vAlignment, int shadowSize,
                             eng::Color4B shadowColor) {
    m_shadowSize = shadowSize;
    m_shadowColor = shadowColor;
    m_dirty = false;
    // Runs before the base initialisation and leaves m_dirty set, so the first visit applies the
    // outline even if setString below finds the text already in place and returns early.
    setColor({255, 255, 255});
    setCascadeOpacityEnabled(true);
    if (!eng::LabelTTF::initWithString(text, fontName, fontSize, dimensions, hAlignment,
                                       vAlignment))
        return false;
    setString(text);
    return true;
}

void LabelFX::setString(const std::string& text) {
    if (text == getString()) return;
    eng::LabelTTF::setString(text);
    m_dirty = true;
    applyOutline();
}

void LabelFX::setColor(eng::Color3B color) {
    eng::LabelTTF::setColor(color);
    // Opaque: the label's opacity fades the whole texture already, and
    // would fade the text twice.
    setTextColor(eng::Color4B(color, 255));
    m_dirty = true;
}

void LabelFX::setColor2(eng::Color3B color, eng::Color3B) {
    eng::LabelTTF::setColor(color);
    m_dirty = true;
}

void LabelFX::setShadowColor(eng::Color4B color) {
    m_shadowColor = color;
    m_dirty = true;
}

void LabelFX::updateColor() {
    uint8_t opacity = getDisplayedOpacity();
    // With opacity modifying RGB, all four channels carry it: at 128 the quad is (128, 128, 128,
    // 128), otherwise (255, 255, 255, 128).
    setQuadColor(isOpacityModifyRGB() ? eng::Color4B(opacity, opacity, opacity, opacity)
                                      : eng::Color4B(255, 255, 255, opacity));
}

void LabelFX::applyOutline() {
    if (m_shadowSize > 0) enableOutline(m_shadowColor, m_shadowSize);
}

// The label's content size is its texture's, which already includes the
// outline: only the outline itself waits for the draw.
void LabelFX::visit(eng::Renderer* renderer, const eng::Mat4& parentTransform,
                    uint32_t parentFlags) {
    if (m_dirty) {
        // Has to come before the base visit, or this frame would still be drawn with the old
        // outline.
        applyOutline();
        m_dirty = false;
    }
    eng::LabelTTF::visit(renderer, parentTransform, parentFlags);
}
