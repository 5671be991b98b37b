#pragma once

#include <map>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/platform/FontLookup.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace eng {

class Image;

// Where each line sits across the text's box (scripts use the numbers).
enum class TextHAlignment : int { LEFT = 0, CENTER = 1, RIGHT = 2 };
// Where the block of lines sits in the box's height.
enum class TextVAlignment : int { TOP = 0, CENTER = 1, BOTTOM = 2 };

// How a text is drawn. Sizes are in points; one point is one pixel at the
// design scale.
struct TextStyle {
    // A font file or a family name (see FontLookup::fontForName).
    std::string fontName;
    float fontSize = 12;
    // 0x0 fits the box to the text. A width wraps lines at spaces and between
    // CJK characters; a height clips the lines that do not fit.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    // The colour of the glyphs (straight alpha); white by default, so a
    // sprite's colour tints the text.
    Color4B textColor;
    // An outline of this many pixels around the glyphs, in its own colour
    // (straight alpha), drawn under them; 0 or less draws none. A fitted box
    // grows by the outline on each side, a given one keeps its size.
    int outlineSize = 0;
    Color4B outlineColor{0, 0, 0, 255};

    bool operator==(const TextStyle& other) const;
    bool operator!=(const TextStyle& other) const { return !(*this == other); }
};

// Draws UTF-8 text with FreeType into an image: glyph coverage in the text
// colour, premultiplied (white by default: r = g = b = a = coverage, so a
// sprite's colour tints it), over an optional outline.
// Each character comes from the style's font, or from an installed font that
// has it. "\n" breaks a line; other control characters draw nothing. No
// kerning, no shaping (right-to-left and combining scripts draw as separate
// glyphs in logical order). Main thread only.
class TextRasterizer {
public:
    static TextRasterizer* getInstance();
    // Closes the fonts (tests, shutdown).
    static void destroyInstance();

    // Fills `image` with the drawn text, its size the box rounded up to whole
    // pixels. False, leaving `image` as it was, when there is nothing to draw
    // (empty text, or text of line breaks only), and with one log line
    // ("[label] ...") for invalid UTF-8, a size that is not positive, a box
    // too large for a texture, an outline over kMaxOutline, or no font at all.
    bool render(const std::string& text, const TextStyle& style, Image& image);

    // Sides beyond this many pixels are refused (no device takes them as a
    // texture).
    static constexpr int kMaxSide = 8192;
    // Thicker outlines are refused: their cost grows with the thickness.
    static constexpr int kMaxOutline = 64;

private:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    friend class TextLayout;
    // The open face of a font file (null, logged once, when FreeType cannot
    // read it). Faces stay open for the life of the rasteriser.
    FT_Face face(const FontFile& font);

    FT_Library m_library = nullptr;
    std::map<FontFile, FT_Face> m_faces;
};

} // namespace eng
