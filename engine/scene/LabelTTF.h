#pragma once

#include <optional>
#include <string>

#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Text in a system or game font: a sprite showing a texture the label draws
// from its text (see TextRasterizer for fonts, wrapping and alignment). The
// texture is white, so the sprite's colour tints the text and its opacity
// fades it. The texture is drawn again only when the text or its style
// changes, and again from the same text after a loss of the GL context.
//
// A text of at most TextureAtlas::forLabels()'s largest side goes into that
// atlas, so labels share a texture (a page) and batch: the sprite's texture
// is the page and its texture rectangle the text's region. A larger text
// gets a texture of its own. A redraw places the new text before the old one
// is released, so it always shows another region or texture.
//
// Content size: the box (dimensions) when one is set, otherwise the text's
// size, in whole pixels. An empty text (or one that cannot be drawn, logged
// by the rasteriser) shows nothing: no texture and a content size of 0x0.
class LabelTTF : public Sprite {
public:
    // An empty label in the default font at 12 points.
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    // With a box: dimensions 0x0 fit the text, a width wraps it, a height
    // clips it.
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            Size dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        Size dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                        TextVAlignment vAlignment = TextVAlignment::TOP);

    // UTF-8. Kept as given, even when it does not draw.
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // A font file or a family name (FontLookup::fontForName).
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_style.fontName; }
    // Points.
    void setFontSize(float fontSize);
    float getFontSize() const { return m_style.fontSize; }
    void setDimensions(Size dimensions);
    Size getDimensions() const { return m_style.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_style.vAlignment; }
    // Drawn into the texture, under the sprite's own colour (white by
    // default). Straight alpha.
    void setTextColor(Color4B color);
    Color4B getTextColor() const { return m_style.textColor; }
    // An outline of `size` pixels in `color` around the glyphs (see
    // TextStyle); a size of 0 or less removes it.
    void enableOutline(Color4B color, int size);
    int getOutlineSize() const { return m_style.outlineSize; }
    Color4B getOutlineColor() const { return m_style.outlineColor; }

protected:
    LabelTTF();
    ~LabelTTF() override;

private:
    void setStyle(const TextStyle& style);
    // setStyle() with one field of the current style changed.
    template <typename Field, typename Value>
    void changeStyle(Field TextStyle::*field, const Value& value) {
        TextStyle style = m_style;
        style.*field = value;
        setStyle(style);
    }
    // Draws the text into a new region or texture and shows it (or nothing).
    void updateTexture();
    // Shows the drawn text in the atlas; false when the atlas does not take it.
    bool showInAtlas(const Image& image);
    // Shows the drawn text in a texture of its own; false when it cannot be uploaded.
    bool showInOwnTexture(const Image& image);

    std::string m_text;
    TextStyle m_style;
    // Where the text is shown in the atlas, when it is.
    std::optional<TextureAtlas::Region> m_region;
};

} // namespace eng
