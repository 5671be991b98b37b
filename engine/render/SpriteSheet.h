#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

struct PlistValue;

// The frames a sprite-sheet property list describes, as texture packers
// write them: "frames" (name -> frame dictionary) and "metadata" ("format",
// "realTextureFileName" or else "textureFileName"; its "size" is not read,
// the texture itself tells). Formats:
//   0  numbers x, y, width, height, offsetX, offsetY, originalWidth,
//      originalHeight (no metadata at all also reads as format 0)
//   1  strings "frame" {{x,y},{w,h}}, "offset" {x,y}, "sourceSize" {w,h}
//   2  as 1, plus "rotated" (and "sourceColorRect", which adds nothing)
//   3  "textureRect", "textureRotated", "spriteOffset", "spriteSourceSize",
//      "spriteSize", "aliases" (more names of the frame)
// Only reads values: it opens no file and touches no texture, so outside
// bytes can be fed to it directly.
class SpriteSheet {
public:
    // One frame. A rotated frame sits 90 degrees clockwise in the texture;
    // rect.size is still its unrotated size. The offset moves the trimmed
    // rectangle from the centre of the original size, y up.
    struct Frame {
        std::string name;
        std::vector<std::string> aliases;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
    };

    // Reads `root`; sheetName only names the sheet in log lines. A frame
    // that cannot be read is skipped with one log line naming the sheet and
    // the frame. False when the sheet as a whole cannot be read (not a
    // dictionary, no "frames" dictionary, an unknown format: one log line),
    // or when it lists frames and none of them could be read (their lines
    // said why).
    bool read(const PlistValue& root, const std::string& sheetName);

    int getFormat() const { return m_format; }
    // As the metadata names it, "" when it names none.
    const std::string& getTextureFileName() const { return m_textureFileName; }
    const std::vector<Frame>& getFrames() const { return m_frames; }

private:
    bool readMetadata(const PlistValue* metadata, const std::string& sheetName);
    bool readFrame(const PlistValue& value, Frame& frame, std::string& problem) const;

    int m_format = 0;
    std::string m_textureFileName;
    std::vector<Frame> m_frames;
};

} // namespace eng
