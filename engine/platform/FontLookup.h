#pragma once

// Finding the font files of the system, through fontconfig on the desktop: a
// font name to a file, and a file for a character the named font lacks. A
// device backend answers the same two questions from its own font list. It
// does not read fonts (the text rasteriser does) and does not see fonts
// installed after a name or character was first looked up.

#include <map>
#include <mutex>
#include <string>

#include "engine/platform/InstanceHolder.h"

typedef struct _FcConfig FcConfig;

namespace eng {

// A face of a font file: a collection (.ttc) holds several, indexed from 0.
struct FontFile {
    std::string path;
    int faceIndex = 0;

    bool empty() const { return path.empty(); }
    bool operator<(const FontFile& other) const {
        return path != other.path ? path < other.path : faceIndex < other.faceIndex;
    }
    bool operator==(const FontFile& other) const {
        return path == other.path && faceIndex == other.faceIndex;
    }
    bool operator!=(const FontFile& other) const { return !(*this == other); }
};

// Thread-safe. Answers are cached for the life of the instance.
class FontLookup {
public:
    static FontLookup* getInstance();
    // Deletes the instance (tests, shutdown) and its fontconfig state.
    static void destroyInstance();

    // The font for a label's font name: a font file that FileUtils finds
    // (search paths, or an absolute path) is used as is, face 0; anything
    // else is a family ("Arial", "sans-serif") and gives the closest
    // installed font, so a family that is not installed still draws. A name
    // that looks like a font file but is not found logs one line and gives
    // the default font. Empty when the system has no font at all.
    FontFile fontForName(const std::string& name);

    // An installed font that has a glyph for the Unicode code point (Chinese
    // text in a label whose font is Latin); empty when none has.
    FontFile fontForCodePoint(char32_t codePoint);

private:
    friend class InstanceHolder<FontLookup>;
    FontLookup();
    ~FontLookup();

    FontFile matchFamily(const std::string& family);
    FontFile matchCodePoint(char32_t codePoint);

    std::mutex m_mutex;
    FcConfig* m_config = nullptr;
    std::map<std::string, FontFile> m_byName;
    std::map<char32_t, FontFile> m_byCodePoint;
};

} // namespace eng
