#include "engine/render/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace eng {

namespace {

TextRasterizer* g_rasterizer = nullptr;

// Outlines only: embedded bitmaps would come as one-bit strikes at some sizes
// and as colour bitmaps in emoji fonts, neither of which is white coverage.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;

// FreeType's 26.6 fixed point: 64 units per pixel.
using Fixed = long;
constexpr Fixed kOne = 64;

Fixed toFixed(float pixels) { return std::lround(pixels * kOne); }
int floorPixels(Fixed value) { return static_cast<int>(std::floor(value / double(kOne))); }
int roundPixels(Fixed value) { return floorPixels(value + kOne / 2); }
int ceilPixels(Fixed value) { return floorPixels(value + kOne - 1); }

// The bytes of the UTF-8 sequence a lead byte starts; 0 for a byte that
// cannot start one (a continuation byte, or 0xF8 and above).
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

// Strict UTF-8: no stray or missing continuation bytes, no overlong forms, no
// surrogates, nothing past U+10FFFF.
bool decodeUtf8(std::string_view text, std::vector<char32_t>& codePoints) {
    static const char32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = sequenceLength(lead);
        if (length == 0 || i + length > text.size()) return false;
        char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        if (codePoint < kLowest[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        codePoints.push_back(codePoint);
        i += length;
    }
    return true;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Scripts written without spaces between words, where a line may break
// between any two characters.
bool isCJK(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that may not start a line (it belongs to the text before it)
// and brackets that may not end one.
bool mayNotStartLine(char32_t c) {
    static const std::u32string_view kClosing = U",.!?:;)]}、。，．！？：；）」』】》〉〕…～";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool mayNotEndLine(char32_t c) {
    static const std::u32string_view kOpening = U"（「『【《〈〔";
    return kOpening.find(c) != std::u32string_view::npos;
}

struct Glyph {
    char32_t codePoint = 0;
    FT_Face face = nullptr; // null: takes no room and draws nothing
    FT_UInt index = 0;
    Fixed advance = 0;
};

// A run of glyphs [begin, end); the width of a wrapped line leaves out the
// spaces it was broken at.
struct Line {
    size_t begin;
    size_t end;
    Fixed width;
};

bool canBreakBefore(const std::vector<Glyph>& glyphs, size_t i) {
    char32_t before = glyphs[i - 1].codePoint;
    char32_t here = glyphs[i].codePoint;
    if (before == ' ') return here != ' ';
    return (isCJK(before) || isCJK(here)) && !mayNotStartLine(here) && !mayNotEndLine(before);
}

// Where the line starting at begin ends so that it fits limit (0: no limit):
// at the last break opportunity, or inside a word too long for a line. A
// line keeps at least one glyph, and spaces never overflow it (they vanish
// at the break).
size_t lineEnd(const std::vector<Glyph>& glyphs, size_t begin, size_t end, Fixed limit) {
    Fixed pen = 0;
    size_t lastBreak = begin;
    for (size_t i = begin; i < end; ++i) {
        if (i > begin && canBreakBefore(glyphs, i)) lastBreak = i;
        if (limit > 0 && i > begin && glyphs[i].codePoint != ' ' && pen + glyphs[i].advance > limit)
            return lastBreak > begin ? lastBreak : i;
        pen += glyphs[i].advance;
    }
    return end;
}

Fixed lineWidth(const std::vector<Glyph>& glyphs, size_t begin, size_t end, bool wrapped) {
    while (wrapped && end > begin && glyphs[end - 1].codePoint == ' ')
        --end;
    Fixed width = 0;
    for (size_t i = begin; i < end; ++i)
        width += glyphs[i].advance;
    return width;
}

std::vector<Line> breakLines(const std::vector<Glyph>& glyphs, Fixed limit) {
    std::vector<Line> lines;
    size_t paragraph = 0;
    while (paragraph <= glyphs.size()) {
        size_t paragraphEnd = paragraph;
        while (paragraphEnd < glyphs.size() && glyphs[paragraphEnd].codePoint != '\n')
            ++paragraphEnd;
        size_t begin = paragraph;
        do {
            size_t end = lineEnd(glyphs, begin, paragraphEnd, limit);
            lines.push_back({begin, end, lineWidth(glyphs, begin, end, end < paragraphEnd)});
            begin = end;
            while (begin < paragraphEnd && glyphs[begin].codePoint == ' ')
                ++begin;
        } while (begin < paragraphEnd);
        paragraph = paragraphEnd + 1;
    }
    return lines;
}

Fixed alignedOffset(Fixed room, Fixed used, int alignment) {
    // LEFT and TOP are 0, CENTER 1, RIGHT and BOTTOM 2.
    return alignment == 0 ? 0 : alignment == 1 ? (room - used) / 2 : room - used;
}

// One channel of coverage, rows top to bottom.
class Canvas {
public:
    Canvas(int width, int height)
        : m_width(width), m_height(height), m_coverage(size_t(width) * height) {}

    // The rendered glyph slot with its origin at (x, y).
    void draw(const FT_Bitmap& bitmap, int x, int y) {
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            int py = y + static_cast<int>(row);
            if (py < 0 || py >= m_height) continue;
            const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                int px = x + static_cast<int>(column);
                if (px < 0 || px >= m_width) continue;
                uint8_t& target = m_coverage[size_t(py) * m_width + px];
                target = std::max<uint8_t>(target, source[column]);
            }
        }
    }

    // The text colour at the coverage over the outline colour at the
    // outline's coverage, premultiplied.
    std::vector<uint8_t> premultiplied(const TextStyle& style) const {
        std::vector<uint8_t> outline;
        if (style.outlineSize > 0) outline = dilated(style.outlineSize);
        std::vector<uint8_t> rgba(m_coverage.size() * 4);
        for (size_t i = 0; i < m_coverage.size(); ++i) {
            int textAlpha = scaled(m_coverage[i], style.textColor.a);
            int lineAlpha = outline.empty() ? 0 : scaled(outline[i], style.outlineColor.a);
            // What of the outline the text leaves visible.
            int under = scaled(lineAlpha, 255 - textAlpha);
            uint8_t* pixel = &rgba[i * 4];
            pixel[0] = channel(style.textColor.r, textAlpha, style.outlineColor.r, under);
            pixel[1] = channel(style.textColor.g, textAlpha, style.outlineColor.g, under);
            pixel[2] = channel(style.textColor.b, textAlpha, style.outlineColor.b, under);
            pixel[3] = static_cast<uint8_t>(textAlpha + under);
        }
        return rgba;
    }

private:
    // a * b / 255, rounded.
    static int scaled(int a, int b) { return (a * b + 127) / 255; }
    static uint8_t channel(int text, int textAlpha, int line, int lineAlpha) {
        return static_cast<uint8_t>(
            std::min(255, scaled(text, textAlpha) + scaled(line, lineAlpha)));
    }

    // The coverage spread over a disc of `radius` pixels: each pixel the
    // largest coverage within that distance. Row by row, each source row
    // widened once per distance across (a running window maximum), so the
    // cost grows with the radius, not its square.
    std::vector<uint8_t> dilated(int radius) const {
        std::vector<uint8_t> spread(m_coverage.size());
        std::vector<uint8_t> widened(m_width);
        for (int dy = -radius; dy <= radius; ++dy) {
            int half = static_cast<int>(std::sqrt(double(radius) * radius - double(dy) * dy));
            for (int y = 0; y < m_height; ++y) {
                int target = y + dy;
                if (target < 0 || target >= m_height) continue;
                windowMaximum(&m_coverage[size_t(y) * m_width], half, widened);
                uint8_t* out = &spread[size_t(target) * m_width];
                for (int x = 0; x < m_width; ++x)
                    out[x] = std::max(out[x], widened[x]);
            }
        }
        return spread;
    }

    // out[x] = the largest of row[x - half ... x + half] (within the row), in
    // blocks of the window's length: a window spans at most two blocks, the
    // suffix maximum of one and the prefix maximum of the next.
    void windowMaximum(const uint8_t* row, int half, std::vector<uint8_t>& out) const {
        const int window = 2 * half + 1;
        const int length = m_width + 2 * half;
        std::vector<uint8_t> padded(length, 0);
        std::copy(row, row + m_width, padded.begin() + half);
        std::vector<uint8_t> prefix(length);
        std::vector<uint8_t> suffix(length);
        for (int i = 0; i < length; ++i)
            prefix[i] = i % window == 0 ? padded[i] : std::max(prefix[i - 1], padded[i]);
        for (int i = length - 1; i >= 0; --i)
            suffix[i] = (i % window == window - 1 || i == length - 1)
                            ? padded[i]
                            : std::max(suffix[i + 1], padded[i]);
        for (int x = 0; x < m_width; ++x)
            out[x] = std::max(suffix[x], prefix[x + window - 1]);
    }

    int m_width;
    int m_height;
    std::vector<uint8_t> m_coverage;
};

} // namespace

bool TextStyle::operator==(const TextStyle& other) const {
    return fontName == other.fontName && fontSize == other.fontSize &&
           dimensions == other.dimensions && hAlignment == other.hAlignment &&
           vAlignment == other.vAlignment && textColor == other.textColor &&
           outlineSize == other.outlineSize && outlineColor == other.outlineColor;
}

// The glyphs of one text: each code point's face (the style's font first,
// then fonts already taken for earlier characters, then the system's), its
// advance, and the vertical metrics of all the faces taken.
class TextLayout {
public:
    TextLayout(TextRasterizer& rasterizer, const TextStyle& style)
        : m_rasterizer(rasterizer), m_size(toFixed(style.fontSize)) {
        m_primary = m_rasterizer.face(FontLookup::getInstance()->fontForName(style.fontName));
        if (!take(m_primary)) m_primary = nullptr;
    }

    // False when no font at all could be taken.
    bool resolve(const std::vector<char32_t>& codePoints) {
        for (char32_t codePoint : codePoints)
            m_glyphs.push_back(glyphFor(codePoint));
        return !m_faces.empty();
    }

    const std::vector<Glyph>& glyphs() const { return m_glyphs; }
    Fixed ascent() const { return m_ascent; }
    // Line distance: the largest of the faces', and never less than one
    // face's ascent plus descent, so the lines of a fallback face do not touch.
    Fixed lineHeight() const { return std::max(m_lineGap, m_ascent + m_descent); }

private:
    Glyph glyphFor(char32_t codePoint) {
        Glyph glyph;
        glyph.codePoint = codePoint;
        if (isControl(codePoint)) return glyph;
        for (FT_Face face : m_faces)
            if ((glyph.index = FT_Get_Char_Index(face, codePoint))) return measured(glyph, face);
        FT_Face fallback =
            m_rasterizer.face(FontLookup::getInstance()->fontForCodePoint(codePoint));
        if (fallback && (glyph.index = FT_Get_Char_Index(fallback, codePoint)) && take(fallback))
            return measured(glyph, fallback);
        // No font has it: the font's own missing-glyph box shows that.
        glyph.index = 0;
        return m_primary ? measured(glyph, m_primary) : glyph;
    }

    Glyph measured(Glyph glyph, FT_Face face) {
        glyph.face = face;
        auto known = m_advances.find({face, glyph.index});
        if (known != m_advances.end()) {
            glyph.advance = known->second;
        } else {
            glyph.advance =
                FT_Load_Glyph(face, glyph.index, kLoadFlags) == 0 ? face->glyph->advance.x : 0;
            m_advances[{face, glyph.index}] = glyph.advance;
        }
        return glyph;
    }

    // Sizes the face for this text and counts its metrics in; false when the
    // face is null or refuses the size.
    bool take(FT_Face face) {
        if (!face) return false;
        if (std::find(m_faces.begin(), m_faces.end(), face) != m_faces.end()) return true;
        if (FT_Set_Char_Size(face, 0, m_size, 72, 72) != 0) return false;
        m_faces.push_back(face);
        const FT_Size_Metrics& metrics = face->size->metrics;
        m_ascent = std::max<Fixed>(m_ascent, metrics.ascender);
        m_descent = std::max<Fixed>(m_descent, -metrics.descender);
        m_lineGap = std::max<Fixed>(m_lineGap, metrics.height);
        return true;
    }

    TextRasterizer& m_rasterizer;
    Fixed m_size;
    FT_Face m_primary = nullptr;
    std::vector<FT_Face> m_faces;
    std::vector<Glyph> m_glyphs;
    std::map<std::pair<FT_Face, FT_UInt>, Fixed> m_advances;
    Fixed m_ascent = 0;
    Fixed m_descent = 0;
    Fixed m_lineGap = 0;
};

TextRasterizer* TextRasterizer::getInstance() {
    if (!g_rasterizer) g_rasterizer = new TextRasterizer();
    return g_rasterizer;
}

void TextRasterizer::destroyInstance() {
    delete g_rasterizer;
    g_rasterizer = nullptr;
}

TextRasterizer::TextRasterizer() {
    if (FT_Error error = FT_Init_FreeType(&m_library)) {
        log("[label] FreeType could not start (error %d): labels draw nothing", error);
        m_library = nullptr;
    }
}

TextRasterizer::~TextRasterizer() {
    for (auto& entry : m_faces)
        if (entry.second) FT_Done_Face(entry.second);
    if (m_library) FT_Done_FreeType(m_library);
}

FT_Face TextRasterizer::face(const FontFile& font) {
    if (font.empty() || !m_library) return nullptr;
    auto known = m_faces.find(font);
    if (known != m_faces.end()) return known->second;
    FT_Face face = nullptr;
    if (FT_Error error = FT_New_Face(m_library, font.path.c_str(), font.faceIndex, &face)) {
        log("[label] %s: not a font FreeType can read (error %d)", font.path.c_str(), error);
        face = nullptr;
    } else if (!FT_IS_SCALABLE(face) || !face->charmap ||
               face->charmap->encoding != FT_ENCODING_UNICODE) {
        log("[label] %s: not a scalable font with Unicode characters", font.path.c_str());
        FT_Done_Face(face);
        face = nullptr;
    }
    m_faces[font] = face;
    return face;
}

bool TextRasterizer::render(const std::string& text, const TextStyle& style, Image& image) {
    if (text.empty()) return false;
    std::vector<char32_t> codePoints;
    if (!decodeUtf8(text, codePoints)) {
        log("[label] invalid UTF-8 text");
        return false;
    }
    if (!(style.fontSize > 0 && style.fontSize <= kMaxSide)) {
        log("[label] font size %g is out of range (0, %d]", style.fontSize, kMaxSide);
        return false;
    }
    const Size& box = style.dimensions;
    if (!(box.width >= 0 && box.width <= kMaxSide && box.height >= 0 && box.height <= kMaxSide)) {
        log("[label] text box %gx%g is out of range [0, %d]", box.width, box.height, kMaxSide);
        return false;
    }
    if (style.outlineSize > kMaxOutline) {
        log("[label] outline of %d pixels is thicker than %d", style.outlineSize, kMaxOutline);
        return false;
    }

    TextLayout layout(*this, style);
    if (!layout.resolve(codePoints)) {
        log("[label] no font for \"%s\"", style.fontName.c_str());
        return false;
    }
    const std::vector<Glyph>& glyphs = layout.glyphs();
    std::vector<Line> lines = breakLines(glyphs, toFixed(box.width));

    Fixed widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    Fixed blockHeight = Fixed(lines.size()) * layout.lineHeight();
    int width = box.width > 0 ? ceilPixels(toFixed(box.width)) : ceilPixels(widest);
    int height = box.height > 0 ? ceilPixels(toFixed(box.height)) : ceilPixels(blockHeight);
    if (width == 0 || height == 0) return false;
    // A fitted side makes room for the outline; the text keeps its place
    // within the room.
    const int outline = std::max(style.outlineSize, 0);
    const int marginX = box.width > 0 ? 0 : outline;
    const int marginY = box.height > 0 ? 0 : outline;
    const int textWidth = width;
    const int textHeight = height;
    width += 2 * marginX;
    height += 2 * marginY;
    if (width > kMaxSide || height > kMaxSide) {
        log("[label] text of %dx%d pixels is larger than %d pixels a side", width, height,
            kMaxSide);
        return false;
    }

    Canvas canvas(width, height);
    Fixed top = marginY * kOne +
                alignedOffset(textHeight * kOne, blockHeight, static_cast<int>(style.vAlignment));
    for (size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        int baseline = roundPixels(top + Fixed(row) * layout.lineHeight() + layout.ascent());
        Fixed pen = (marginX + roundPixels(alignedOffset(textWidth * kOne, line.width,
                                                         static_cast<int>(style.hAlignment)))) *
                    kOne;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& glyph = glyphs[i];
            if (glyph.face &&
                FT_Load_Glyph(glyph.face, glyph.index, kLoadFlags | FT_LOAD_RENDER) == 0 &&
                glyph.face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                FT_GlyphSlot slot = glyph.face->glyph;
                canvas.draw(slot->bitmap, roundPixels(pen) + slot->bitmap_left,
                            baseline - slot->bitmap_top);
            }
            pen += glyph.advance;
        }
    }
    std::vector<uint8_t> rgba = canvas.premultiplied(style);
    return image.initWithRawData(rgba.data(), rgba.size(), width, height, Image::Format::RGBA8,
                                 true);
}

} // namespace eng
