#pragma once

// Files for sprite tests: PNG images painted by a function, and sprite-sheet
// property lists in the formats texture packers write (0 to 3).

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/Image.h"

namespace mobrel::test {

// Writes a width x height RGBA PNG; paint(x, y) gives each pixel, y down from
// the top row as images store them.
inline bool writePng(const std::string& path, int width, int height,
                     const std::function<eng::Color4B(int x, int y)>& paint) {
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            eng::Color4B color = paint(x, y);
            pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        }
    eng::Image image;
    return image.initWithRawData(pixels.data(), pixels.size(), width, height,
                                 eng::Image::Format::RGBA8, false) &&
           image.saveToFile(path, true);
}

// One frame as a packer describes it: rect.size is the unrotated (trimmed)
// size, the offset moves it from the centre of the original size (y up).
struct SheetFrame {
    std::string name;
    eng::Rect rect;
    bool rotated = false;
    eng::Vec2 offset;
    eng::Size original;
    std::vector<std::string> aliases; // format 3 only
};

namespace sheet_detail {

inline std::string number(float value) {
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}
inline std::string pair(float a, float b) { return "{" + number(a) + "," + number(b) + "}"; }
inline std::string rect(const eng::Rect& r) {
    return "{" + pair(r.origin.x, r.origin.y) + "," + pair(r.size.width, r.size.height) + "}";
}
inline std::string key(const std::string& name) { return "<key>" + name + "</key>"; }
inline std::string text(const std::string& value) { return "<string>" + value + "</string>"; }
inline std::string real(float value) { return "<real>" + number(value) + "</real>"; }
inline std::string boolean(bool value) { return value ? "<true/>" : "<false/>"; }

// Format 2's "sourceColorRect": the trimmed rectangle inside the original
// size, from its top-left corner.
inline eng::Rect sourceColorRect(const SheetFrame& frame) {
    float x = (frame.original.width - frame.rect.size.width) / 2 + frame.offset.x;
    float y = (frame.original.height - frame.rect.size.height) / 2 - frame.offset.y;
    return eng::Rect(x, y, frame.rect.size.width, frame.rect.size.height);
}

inline std::string frameBody(int format, const SheetFrame& f) {
    const eng::Rect& r = f.rect;
    switch (format) {
    case 0:
        return key("x") + real(r.origin.x) + key("y") + real(r.origin.y) + key("width") +
               real(r.size.width) + key("height") + real(r.size.height) + key("offsetX") +
               real(f.offset.x) + key("offsetY") + real(f.offset.y) + key("originalWidth") +
               real(f.original.width) + key("originalHeight") + real(f.original.height);
    case 1:
    case 2: {
        std::string body = key("frame") + text(rect(r)) + key("offset") +
                           text(pair(f.offset.x, f.offset.y)) + key("sourceSize") +
                           text(pair(f.original.width, f.original.height));
        if (format == 2)
            body += key("rotated") + boolean(f.rotated) + key("sourceColorRect") +
                    text(rect(sourceColorRect(f)));
        return body;
    }
    default: {
        std::string aliases;
        for (const std::string& alias : f.aliases)
            aliases += text(alias);
        return key("aliases") + "<array>" + aliases + "</array>" + key("spriteOffset") +
               text(pair(f.offset.x, f.offset.y)) + key("spriteSize") +
               text(pair(r.size.width, r.size.height)) + key("spriteSourceSize") +
               text(pair(f.original.width, f.original.height)) + key("textureRect") +
               text(rect(r)) + key("textureRotated") + boolean(f.rotated);
    }
    }
}

} // namespace sheet_detail

// A whole sheet of `format`; "metadata" names the texture (left out when
// textureFileName is empty).
inline std::string sheetPlist(int format, const std::vector<SheetFrame>& frames,
                              const std::string& textureFileName) {
    using namespace sheet_detail;
    std::string body;
    for (const SheetFrame& frame : frames)
        body += key(frame.name) + "<dict>" + frameBody(format, frame) + "</dict>";
    std::string metadata;
    if (!textureFileName.empty())
        metadata = key("metadata") + "<dict>" + key("format") + "<integer>" +
                   std::to_string(format) + "</integer>" + key("textureFileName") +
                   text(textureFileName) + "</dict>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<plist version=\"1.0\"><dict>" +
           key("frames") + "<dict>" + body + "</dict>" + metadata + "</dict></plist>\n";
}

} // namespace mobrel::test
