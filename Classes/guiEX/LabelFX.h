#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/LabelTTF.h"

// A system-font label whose glyphs carry a coloured outline of a given
// thickness (scripts call it the shadow). Text and outline are drawn into
// the label's texture: the text in the label's colour, the outline in the
// shadow colour under it, so tinting does not recolour the outline. The
// label's opacity fades both.
//
// Changes of the shadow colour (and of the colour) reach the outline on the
// next draw, all at once; a new text is drawn with its outline at once. A
// shadow size of 0 or less draws plain text; an empty text draws nothing.
class LabelFX : public eng::LabelTTF {
public:
    // Autoreleased; null when the label cannot be initialised.
    static LabelFX* create(const std::string& text, const std::string& fontName, float fontSize,
                           eng::Size dimensions, eng::TextHAlignment hAlignment,
                           eng::TextVAlignment vAlignment, int shadowSize,
                           eng::Color4B shadowColor);
    // For scripts' `new`: an empty label until initWithString.
    LabelFX();

    // White text in the font and box, with the outline from the first draw;
    // true once the label is initialised.
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        eng::Size dimensions, eng::TextHAlignment hAlignment,
                        eng::TextVAlignment vAlignment, int shadowSize, eng::Color4B shadowColor);

    // Nothing happens for the text already shown.
    void setString(const std::string& text);
    // The text colour (and the node's colour).
    void setColor(eng::Color3B color) override;
    // The node's colour only: the text keeps its colour. The second colour
    // has no effect.
    void setColor2(eng::Color3B color, eng::Color3B second);
    void setShadowColor(eng::Color4B color);
    eng::Color4B getShadowColor() const { return m_shadowColor; }
    int getShadowSize() const { return m_shadowSize; }
    // The colours are in the texture: the quad only carries the opacity.
    void updateColor() override;
    // Scripts print labels through it; nothing to say.
    const char* description() const { return ""; }

    void visit(eng::Renderer* renderer, const eng::Mat4& parentTransform,
               uint32_t parentFlags) override;

private:
    void applyOutline();

    eng::Color4B m_shadowColor;
    int m_shadowSize = 0;
    bool m_dirty = false;
};
