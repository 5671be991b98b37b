#pragma once

#include <utility>

namespace eng {

// Reference-counted base of engine objects. A new object holds one reference;
// release() deletes it when the count reaches zero. autorelease() hands that
// reference to the current pool, which the director drains after every frame.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    // Queues one release() for the end of the current frame; returns this.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return m_referenceCount; }

    // The script side keeps a handle to objects pushed to it; the releaser
    // runs in the destructor of such an object so that the handle forgets it
    // (a script using it afterwards gets an error, not freed memory).
    using ScriptObjectReleaser = void (*)(Ref* object);
    static void setScriptObjectReleaser(ScriptObjectReleaser releaser);
    void markScriptTracked() { m_scriptTracked = true; }
    bool isScriptTracked() const { return m_scriptTracked; }

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
    bool m_scriptTracked = false;
};

// The shape of create() for a class with an init step: `object` (new, one
// reference) autoreleased when init(object) is true, otherwise released and
// null.
template <typename T, typename Init> T* autoreleasedIfInitialised(T* object, Init init) {
    if (!init(object)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The same for the common case of an init(args...) member.
template <typename T, typename... Args> T* createInitialised(T* object, Args&&... args) {
    return autoreleasedIfInitialised(
        object, [&](T* made) { return made->init(std::forward<Args>(args)...); });
}

} // namespace eng
