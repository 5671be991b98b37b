/*
 * Queues objects in one process-wide pool; clear() answers each queued entry with one release().
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // Swapped out first, because a release() may run a destructor that autoreleases more, and
    // growing the vector being walked would invalidate the loop.
    draining.swap(m_objects);
    for (Ref* object : draining)
        object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace eng
