/*
 * Rasterises a label's text and shows the result through the Sprite base. Each change of text or
 * style ends in updateTexture(), which tries the shared atlas first, then a texture of the label's
 * own, and otherwise shows nothing. A setter that brings no change returns before any drawing.
 * Atlas and texture are both given a callback that can draw the text again after a loss of the
 * context.
 */
#include "engine/scene/LabelTTF.h"

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

// Draws the text into the texture (a new one, or one whose GL context is
// gone); false when there is nothing to draw or the upload failed.
bool drawInto(Texture2D* texture, const std::string& text, const TextStyle& style) {
    Image image;
    return TextRasterizer::getInstance()->render(text, style, image) &&
           texture->initWithImage(&image, Texture2D::PixelFormat::RGBA8888);
}

} // namespace

LabelTTF::LabelTTF() = default;

LabelTTF::~LabelTTF() {
    // m_region is set only while the text sits in the atlas; a label with its own texture has
    // nothing to give back here.
    if (m_region) TextureAtlas::forLabels()->release(*m_region);
}

LabelTTF* LabelTTF::create() {
    return autoreleasedIfInitialised(new LabelTTF(), [](LabelTTF* label) { return label->init(); });
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return autoreleasedIfInitialised(new LabelTTF(), [&](LabelTTF* label) {
        return label->initWithString(text, fontName, fontSize);
    });
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           Size dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return autoreleasedIfInitialised(new LabelTTF(), [&](LabelTTF* label) {
        return label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment);
    });
}

bool LabelTTF::init() { return initWithString("", "", TextStyle().fontSize); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              Size dimensions, TextHAlignment hAlignment,
                              TextVAlignment vAlignment) {
    if (!Sprite::init()) return false;
    m_text = text;
    m_style.fontName = fontName;
    m_style.fontSize = fontSize;
    m_style.dimensions = dimensions;
    m_style.hAlignment = hAlignment;
    m_style.vAlignment = vAlignment;
    // Called directly, not through setStyle(), which would skip the drawing when the arguments
    // match the default style. A text that does not draw still counts as initialised.
    updateTexture();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    updateTexture();
}

void LabelTTF::setFontName(const std::string& fontName) {
    changeStyle(&TextStyle::fontName, fontName);
}

void LabelTTF::setFontSize(float fontSize) { changeStyle(&TextStyle::fontSize, fontSize); }

void LabelTTF::setDimensions(Size dimensions) { changeStyle(&TextStyle::dimensions, dimensions); }

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    changeStyle(&TextStyle::hAlignment, alignment);
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    changeStyle(&TextStyle::vAlignment, alignment);
}

void LabelTTF::setTextColor(Color4B color) { changeStyle(&TextStyle::textColor, color); }

void LabelTTF::enableOutline(Color4B color, int size) {
    // Both fields change in one copy, so the text is drawn once and not once for each field.
    TextStyle style = m_style;
    style.outlineColor = color;
    style.outlineSize = size;
    setStyle(style);
}

void LabelTTF::setStyle(const TextStyle& style) {
    if (style == m_style) return;
    m_style = style;
    updateTexture();
}

void LabelTTF::updateTexture() {
    // The old region goes only after the new text is placed (see the header).
    std::optional<TextureAtlas::Region> shown = std::move(m_region);
    // A moved-from optional still holds a value. Without the reset, a text that fails to draw
    // would leave the old region here, to be released again by the destructor.
    m_region.reset();
    Image image;
    bool drawn = TextRasterizer::getInstance()->render(m_text, m_style, image);
    if (!drawn || (!showInAtlas(image) && !showInOwnTexture(image))) {
        setTexture(nullptr);
        setTextureRect(Rect());
    }
    if (shown) TextureAtlas::forLabels()->release(*shown);
}

bool LabelTTF::showInAtlas(const Image& image) {
    // The copies keep the redraw independent of the label, which shows
    // other text (or none) by the time the context is lost.
    m_region =
        TextureAtlas::forLabels()->place(image, [text = m_text, style = m_style](Image& again) {
            return TextRasterizer::getInstance()->render(text, style, again);
        });
    // Nothing on the sprite has changed yet, so updateTexture() can go on to a texture of the
    // label's own.
    if (!m_region) return false;
    setTexture(m_region->page);
    setTextureRect(m_region->rect);
    return true;
}

bool LabelTTF::showInOwnTexture(const Image& image) {
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImage(&image, Texture2D::PixelFormat::RGBA8888)) {
        texture->release();
        return false;
    }
    // Captures copies and receives the texture as an argument, so it holds no pointer to the label
    // and still works when the label is gone.
    texture->setReloader(
        [text = m_text, style = m_style](Texture2D* lost) { return drawInto(lost, text, style); });
    setTexture(texture);
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
    // Gives up the reference that came with new, as the failure path above does.
    texture->release();
    return true;
}

} // namespace eng
