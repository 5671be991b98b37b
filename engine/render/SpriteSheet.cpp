/*
 * Turns a parsed property-list tree into the geometry, names and aliases of sprite frames.
 * SpriteSheet::read clears the previous result, takes the format and texture name from the
 * metadata, then sends each frame dictionary to the reader for that format. Those readers fetch
 * values by key through FrameReader, which hands brace strings to GeometryText. A bad value comes
 * back as false with its reason in a shared problem string, and read logs it and goes on to the
 * next frame. The metadata must be read first, because the format decides which keys a frame is
 * searched for.
 */
#include "engine/render/SpriteSheet.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/PlistReader.h"

namespace eng {

namespace {

using Type = PlistValue::Type;

// A linear scan, so the first of several equal keys wins. The result points into the dictionary
// and lasts no longer than the tree does.
const PlistValue* find(const PlistValue& dictionary, const char* key) {
    for (const auto& entry : dictionary.dictionary)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

// A finite number that fits a float; strtod alone takes "inf" and "nan".
bool parseNumber(const char* text, float& value, const char** end) {
    char* stop = nullptr;
    double number = strtod(text, &stop);
    // No digits leave stop at text. The range is tested before the cast because converting a
    // double beyond float's range is undefined: "1e39" is a finite double but exceeds FLT_MAX, so
    // it is refused and value stays untouched.
    if (stop == text || !std::isfinite(number) || std::fabs(number) > FLT_MAX) return false;
    value = static_cast<float>(number);
    *end = stop;
    return true;
}

// The brace notation packers write geometry in: "{x,y}" and "{{x,y},{w,h}}",
// white space allowed between the parts and nothing else.
class GeometryText {
public:
    explicit GeometryText(const std::string& text) : m_text(text) {}

    // The && chain reads strictly left to right, each step moving m_position past what it matched.
    // "{3,x}" fails at the second number with first already set to 3, so the outputs mean nothing
    // after a false.
    bool readPair(float& first, float& second) {
        return symbol('{') && number(first) && symbol(',') && number(second) && symbol('}');
    }
    bool readRect(Rect& rect) {
        return symbol('{') && readPair(rect.origin.x, rect.origin.y) && symbol(',') &&
               readPair(rect.size.width, rect.size.height) && symbol('}');
    }
    // Catches trailing text that the pair and rect readers would leave unread, as in "{1,2}x".
    bool atEnd() {
        skipSpace();
        return m_position == m_text.size();
    }

private:
    void skipSpace() {
        // isspace is undefined for negative values, which bytes from 0x80 up would be where char
        // is signed.
        while (m_position < m_text.size() &&
               isspace(static_cast<unsigned char>(m_text[m_position])))
            ++m_position;
    }
    bool symbol(char c) {
        skipSpace();
        if (m_position >= m_text.size() || m_text[m_position] != c) return false;
        ++m_position;
        return true;
    }
    bool number(float& value) {
        skipSpace();
        // c_str() ends in a null, so strtod stops within the text; at the very end it finds no
        // digits and the read fails.
        const char* start = m_text.c_str() + m_position;
        const char* end = nullptr;
        if (!parseNumber(start, value, &end)) return false;
        m_position += static_cast<size_t>(end - start);
        return true;
    }

    // A reference, not a copy: the string must outlive this object.
    const std::string& m_text;
    size_t m_position = 0;
};

// Reads one frame's values, or says in `problem` what is wrong with them. A
// key that is Optional may be absent (the value keeps its default); present,
// it must be well formed.
class FrameReader {
public:
    enum Need { Required, Optional };

    FrameReader(const PlistValue& dictionary, std::string& problem)
        : m_dictionary(dictionary), m_problem(problem) {}

    // Accepts an integer, a real or a numeric string. A real out of float range matches no branch
    // and ends in the failure at the bottom.
    bool number(const char* key, float& value, Need need = Required) {
        const PlistValue* entry = nullptr;
        if (!lookUp(key, need, entry)) return false;
        if (!entry) return true;
        if (entry->type == Type::Integer) {
            value = static_cast<float>(entry->integer);
            return true;
        }
        if (entry->type == Type::Real && std::isfinite(entry->real) &&
            std::fabs(entry->real) <= FLT_MAX) {
            value = static_cast<float>(entry->real);
            return true;
        }
        const char* end = nullptr;
        // The whole string must be the number: "12" passes, "12px" leaves end at 'p' and fails.
        if (entry->type == Type::String && parseNumber(entry->text.c_str(), value, &end) &&
            *end == '\0')
            return true;
        return fail(key, "is not a number");
    }

    bool vec(const char* key, Vec2& value, Need need = Required) {
        return geometry(key, need, "{x,y}",
                        [&](GeometryText& text) { return text.readPair(value.x, value.y); });
    }
    // The sign check also runs when an optional key is absent, and then tests the default the
    // caller put in value.
    bool size(const char* key, Size& value, Need need = Required) {
        return geometry(
                   key, need, "{w,h}",
                   [&](GeometryText& text) { return text.readPair(value.width, value.height); }) &&
               notNegative(key, value);
    }
    // Only the size must not be negative; a negative origin passes.
    bool rect(const char* key, Rect& value, Need need = Required) {
        return geometry(key, need, "{{x,y},{w,h}}",
                        [&](GeometryText& text) { return text.readRect(value); }) &&
               notNegative(key, value.size);
    }

    bool flag(const char* key, bool& value, Need need = Required) {
        const PlistValue* entry = nullptr;
        if (!lookUp(key, need, entry)) return false;
        if (!entry) return true;
        if (entry->type == Type::Boolean) {
            value = entry->boolean;
            return true;
        }
        if (entry->type == Type::Integer) {
            value = entry->integer != 0;
            return true;
        }
        return fail(key, "is not a boolean");
    }

    // Names read before a bad entry stay in the list, so a caller must drop it on false.
    bool names(const char* key, std::vector<std::string>& names, Need need = Required) {
        const PlistValue* entry = nullptr;
        if (!lookUp(key, need, entry)) return false;
        if (!entry) return true;
        if (entry->type != Type::Array) return fail(key, "is not an array");
        for (const PlistValue& name : entry->array) {
            if (name.type != Type::String) return fail(key, "holds a value that is not a string");
            names.push_back(name.text);
        }
        return true;
    }

    bool notNegative(const char* what, Size size) {
        if (size.width >= 0 && size.height >= 0) return true;
        return fail(what, "is negative");
    }

private:
    // True with a null entry means an optional key is absent, so callers test the result first and
    // the pointer second.
    bool lookUp(const char* key, Need need, const PlistValue*& entry) {
        entry = find(m_dictionary, key);
        return entry || need == Optional || fail(key, "is missing");
    }
    // Shared path of vec, size and rect: look up, require a string, parse, then require that
    // nothing is left over. An absent optional key returns before parse runs, leaving the caller's
    // default in place.
    template <typename Parse>
    bool geometry(const char* key, Need need, const char* shape, Parse parse) {
        const PlistValue* entry = nullptr;
        if (!lookUp(key, need, entry)) return false;
        if (!entry) return true;
        if (entry->type != Type::String) return fail(key, std::string("is not a string ") + shape);
        GeometryText text(entry->text);
        if (parse(text) && text.atEnd()) return true;
        return fail(key, std::string("is not ") + shape + ": \"" + entry->text + "\"");
    }
    // Returns false so that callers can report and leave in one expression.
    bool fail(const char* key, const std::string& what) {
        m_problem = std::string("\"") + key + "\" " + what;
        return false;
    }

    const PlistValue& m_dictionary;
    std::string& m_problem;
};

using Frame = SpriteSheet::Frame;

// Format 0 writes plain numbers; packers of that time wrote negative
// original sizes for some frames, meaning their absolute values.
bool readFormat0(FrameReader& reader, Frame& frame) {
    Rect& rect = frame.rect;
    if (!reader.number("x", rect.origin.x) || !reader.number("y", rect.origin.y) ||
        !reader.number("width", rect.size.width) || !reader.number("height", rect.size.height) ||
        !reader.notNegative("width/height", rect.size))
        return false;
    Size& original = frame.originalSize;
    // The default must be set before the optional reads, which leave absent values alone. With
    // width 30, a missing originalWidth gives 30 and an originalWidth of -64 ends as 64.
    original = rect.size;
    if (!reader.number("offsetX", frame.offset.x, FrameReader::Optional) ||
        !reader.number("offsetY", frame.offset.y, FrameReader::Optional) ||
        !reader.number("originalWidth", original.width, FrameReader::Optional) ||
        !reader.number("originalHeight", original.height, FrameReader::Optional))
        return false;
    original.width = std::fabs(original.width);
    original.height = std::fabs(original.height);
    return true;
}

// Formats 1 and 2; only 2 knows rotation. "sourceColorRect" repeats what
// "frame", "offset" and "sourceSize" say.
bool readFormat1Or2(FrameReader& reader, Frame& frame, int format) {
    if (!reader.rect("frame", frame.rect)) return false;
    frame.originalSize = frame.rect.size;
    // In format 1 the || stops before the flag is read, so a "rotated" key there has no effect,
    // even a malformed one.
    return reader.vec("offset", frame.offset, FrameReader::Optional) &&
           reader.size("sourceSize", frame.originalSize, FrameReader::Optional) &&
           (format == 1 || reader.flag("rotated", frame.rotated, FrameReader::Optional));
}

// Format 3: "spriteSize" is the trimmed size, "textureRect" gives where it
// sits (its size repeats spriteSize).
bool readFormat3(FrameReader& reader, Frame& frame) {
    // spriteSize overwrites the size just read from textureRect, so it wins if the two differ:
    // {{2,2},{30,40}} with {28,40} gives a 28 by 40 rectangle at 2,2.
    if (!reader.rect("textureRect", frame.rect) ||
        !reader.size("spriteSize", frame.rect.size, FrameReader::Optional))
        return false;
    // Taken after spriteSize, so that an untrimmed frame without spriteSourceSize gets the final
    // size.
    frame.originalSize = frame.rect.size;
    return reader.vec("spriteOffset", frame.offset, FrameReader::Optional) &&
           reader.size("spriteSourceSize", frame.originalSize, FrameReader::Optional) &&
           reader.flag("textureRotated", frame.rotated, FrameReader::Optional) &&
           reader.names("aliases", frame.aliases, FrameReader::Optional);
}

bool readFormatNumber(const PlistValue& value, int& format) {
    // The range is checked on the stored integer before it is narrowed to int. A string such as
    // "2" is refused, and format keeps its value.
    if (value.type == Type::Integer && value.integer >= 0 && value.integer <= 3) {
        format = static_cast<int>(value.integer);
        return true;
    }
    return false;
}

// For the log line only; the quotes show that a format like "2" was a string and not an integer.
std::string describeFormat(const PlistValue& value) {
    if (value.type == Type::Integer) return std::to_string(value.integer);
    if (value.type == Type::String) return "\"" + value.text + "\"";
    return "(not a number)";
}

} // namespace

bool SpriteSheet::read(const PlistValue& root, const std::string& sheetName) {
    // Clearing first lets one object read several sheets, and a sheet refused as a whole leaves
    // format 0, no texture name and no frames.
    m_format = 0;
    m_textureFileName.clear();
    m_frames.clear();
    if (root.type != Type::Dictionary) {
        log("[sprite] %s: not a sprite sheet (the top level is not a dictionary)",
            sheetName.c_str());
        return false;
    }
    const PlistValue* frames = find(root, "frames");
    if (!frames || frames->type != Type::Dictionary) {
        log("[sprite] %s: not a sprite sheet (no \"frames\" dictionary)", sheetName.c_str());
        return false;
    }
    if (!readMetadata(find(root, "metadata"), sheetName)) return false;
    for (const auto& entry : frames->dictionary) {
        // A fresh frame and problem for each entry, so half-read values of a skipped frame cannot
        // reach the next one.
        Frame frame;
        std::string problem;
        if (readFrame(entry.second, frame, problem)) {
            frame.name = entry.first;
            m_frames.push_back(std::move(frame));
        } else {
            log("[sprite] %s: frame \"%s\" skipped: %s", sheetName.c_str(), entry.first.c_str(),
                problem.c_str());
        }
    }
    // One readable frame out of three is enough for true, none out of three is false, and an empty
    // "frames" dictionary is a valid sheet.
    return !m_frames.empty() || frames->dictionary.empty();
}

bool SpriteSheet::readMetadata(const PlistValue* metadata, const std::string& sheetName) {
    // Absent metadata, or metadata of another type, is no error: the format stays 0 and the
    // texture name empty, as read set them.
    if (!metadata || metadata->type != Type::Dictionary) return true;
    if (const PlistValue* format = find(*metadata, "format")) {
        if (!readFormatNumber(*format, m_format)) {
            log("[sprite] %s: unknown format %s, no frame read", sheetName.c_str(),
                describeFormat(*format).c_str());
            return false;
        }
    }
    // The order is the preference. A name that is missing, empty or not a string falls through to
    // the next key.
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
        const PlistValue* name = find(*metadata, key);
        if (name && name->type == Type::String && !name->text.empty()) {
            m_textureFileName = name->text;
            break;
        }
    }
    return true;
}

bool SpriteSheet::readFrame(const PlistValue& value, Frame& frame, std::string& problem) const {
    if (value.type != Type::Dictionary) {
        problem = "not a dictionary";
        return false;
    }
    FrameReader reader(value, problem);
    switch (m_format) {
    case 0:
        return readFormat0(reader, frame);
    case 1:
    case 2:
        return readFormat1Or2(reader, frame, m_format);
    // Reached only for format 3, since readFormatNumber lets nothing outside 0 to 3 into m_format.
    // Raising that limit needs a case here too.
    default:
        return readFormat3(reader, frame);
    }
}

} // namespace eng
