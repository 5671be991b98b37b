#pragma once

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

protected:
    Ref() = default;

private:
    unsigned int m_referenceCount = 1;
};

} // namespace eng
