#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Ref;

// Holds one pending release() per autorelease() call until clear(), which the
// director calls after each frame. Main thread only.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every queued object; objects autoreleased while clearing wait
    // for the next clear().
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

} // namespace eng
