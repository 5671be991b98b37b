#pragma once

#include <map>
#include <string>
#include <vector>

namespace eng {
class SpriteFrame;
}

// Remembers which sprite sheet defines which frame name, so that a frame can
// be asked for by name after its sheet was dropped from the sprite-frame cache
// (by the asset lifetime manager, say): the sheet is then loaded again.
// The first sheet indexed for a name keeps it. Reached through
// Singleton<CSpriteManager>::Instance(). Main thread only.
class CSpriteManager {
public:
    ~CSpriteManager();

    // Indexes the frames of the sheet (a path FileUtils resolves); a missing
    // or unreadable sheet indexes nothing (logged by the reader).
    void Init(const char* sheet);
    // The cached frame, else the frame after loading the sheet indexed for
    // the name; null (one log line when the name is not indexed) otherwise.
    eng::SpriteFrame* GetSprite(const char* name);
    // Indexes every sheet of the list (Init of each), in order, up to the
    // first empty name: a screen names its sheets up front so that its frames
    // are found by name later, without loading any sheet now.
    void preLoad(const std::vector<std::string>& sheets);
    void Destroy();

    size_t GetIndexedCount() const { return m_frameToPlist.size(); }

private:
    std::map<std::string, std::string> m_frameToPlist;
};
