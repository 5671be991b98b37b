#pragma once

// Holds a reference to objects a test uses across frames: create() hands out
// autoreleased objects, which the director's frame frees unless something
// holds them. Header-only. Declare it after the GL frame, so the objects go
// while the GL context is still there.

#include <vector>

#include "engine/base/Ref.h"

namespace mobrel::test {

class KeptRefs {
public:
    KeptRefs() = default;
    ~KeptRefs() {
        for (eng::Ref* object : m_objects)
            object->release();
    }
    KeptRefs(const KeptRefs&) = delete;
    KeptRefs& operator=(const KeptRefs&) = delete;

    template <class T> T* operator()(T* object) {
        if (object) {
            object->retain();
            m_objects.push_back(object);
        }
        return object;
    }

private:
    std::vector<eng::Ref*> m_objects;
};

} // namespace mobrel::test
