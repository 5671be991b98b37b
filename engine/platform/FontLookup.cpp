/*
 * Turns a font name or a Unicode code point into a font file and face index by asking fontconfig.
 * Both public lookups take the instance's mutex, return a remembered answer if there is one, and
 * otherwise work the answer out with the lock still held and remember it. The match methods take
 * no lock themselves; they build a pattern, have fontconfig complete it and reduce the chosen font
 * to a path and an index. Empty answers are remembered too, so a failed lookup is not tried again
 * until the instance is destroyed.
 */
#include "engine/platform/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

InstanceHolder<FontLookup> g_instance;

constexpr const char* kDefaultFamily = "sans-serif";
// Han characters are shared by Chinese and Japanese fonts, which draw them
// differently; the game's text is Chinese.
constexpr const char* kFallbackLanguage = "zh-cn";

// Compares the last four characters in lower case, so "Title.TTF" counts as a font file. The
// length test comes first because size() - 4 would wrap around for a shorter name and make substr
// throw.
bool looksLikeFontFile(const std::string& name) {
    static const char* const kSuffixes[] = {".ttf", ".ttc", ".otf"};
    if (name.size() < 4) return false;
    std::string suffix = name.substr(name.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(std::begin(kSuffixes), std::end(kSuffixes), suffix) != std::end(kSuffixes);
}

// The path belongs to the pattern, so it is copied into the result before the caller destroys the
// pattern. A null font, or one without a file, gives an empty FontFile; a missing index leaves
// face 0.
FontFile fileOf(FcPattern* font) {
    FcChar8* path = nullptr;
    if (!font || FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return {};
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(path), index};
}

// Labels scale to any size, so fixed-size bitmap fonts are never wanted.
bool drawsCodePoint(FcPattern* font, char32_t codePoint) {
    FcBool scalable = FcFalse;
    FcCharSet* charSet = nullptr;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
           FcPatternGetCharSet(font, FC_CHARSET, 0, &charSet) == FcResultMatch &&
           FcCharSetHasChar(charSet, codePoint);
}

// The caller owns the returned pattern and must destroy it.
FcPattern* scalablePattern() {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

// fontconfig expects both substitutions before a match or a sort: first the configuration's rules,
// such as family aliases, then defaults for properties still unset.
void prepare(FcConfig* config, FcPattern* pattern) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
}

} // namespace

FontLookup* FontLookup::getInstance() { return g_instance.get(); }

void FontLookup::destroyInstance() { g_instance.destroy(); }

// With a null configuration both match methods return an empty font, but names that FileUtils
// resolves to a file still work.
FontLookup::FontLookup() : m_config(FcInitLoadConfigAndFonts()) {
    if (!m_config) log("[label] fontconfig could not load its configuration: no system fonts");
}

FontLookup::~FontLookup() {
    if (m_config) FcConfigDestroy(m_config);
}

FontFile FontLookup::fontForName(const std::string& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto cached = m_byName.find(name);
    if (cached != m_byName.end()) return cached->second;

    FontFile font;
    FileUtils* files = FileUtils::getInstance();
    // An existing file wins over a family of the same name.
    if (!name.empty() && files->isFileExist(name)) {
        font = {files->fullPathForFilename(name), 0};
    } else if (looksLikeFontFile(name)) {
        log("[label] font file %s not found; the default font is used", name.c_str());
        font = matchFamily(kDefaultFamily);
    } else {
        font = matchFamily(name.empty() ? kDefaultFamily : name);
    }
    // A fallback is stored under the name that was asked for, so the missing-file line is logged
    // once per name.
    m_byName[name] = font;
    return font;
}

FontFile FontLookup::fontForCodePoint(char32_t codePoint) {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto cached = m_byCodePoint.find(codePoint);
    if (cached != m_byCodePoint.end()) return cached->second;
    FontFile font = matchCodePoint(codePoint);
    m_byCodePoint[codePoint] = font;
    return font;
}

FontFile FontLookup::matchFamily(const std::string& family) {
    if (!m_config) return {};
    FcPattern* pattern = scalablePattern();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    prepare(m_config, pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(m_config, pattern, &result);
    FontFile font = fileOf(match);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return font;
}

// fontconfig's best match for a character set may still lack the character
// (it weighs other properties too), so the sorted list is walked to the first
// font that really has it.
FontFile FontLookup::matchCodePoint(char32_t codePoint) {
    if (!m_config) return {};
    FcPattern* pattern = scalablePattern();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // The pattern keeps its own reference to the character set, so this one can be dropped at
    // once.
    FcCharSetDestroy(wanted);
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(kFallbackLanguage));
    prepare(m_config, pattern);

    FcResult result;
    // FcFalse turns trimming off, so fonts that add no new characters to those before them stay in
    // the list.
    FcFontSet* sorted = FcFontSort(m_config, pattern, FcFalse, nullptr, &result);
    FontFile font;
    // Testing font.empty() ends the walk at the first usable font, and also passes over one that
    // has the glyph but names no file.
    for (int i = 0; sorted && i < sorted->nfont && font.empty(); ++i)
        if (drawsCodePoint(sorted->fonts[i], codePoint)) font = fileOf(sorted->fonts[i]);
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return font;
}

} // namespace eng
