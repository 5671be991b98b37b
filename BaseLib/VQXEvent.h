#pragma once

namespace VQBaseLib {

// Base of every event a NetEventDispatcher delivers; the type selects the listener.
class VQXEvent {
public:
    explicit VQXEvent(int type) : m_type(type) {}
    virtual ~VQXEvent() = default;

    // A new heap copy that the caller owns. This base copies the type only, so a derived event
    // that does not override it clones into a plain VQXEvent of its type.
    virtual VQXEvent* Clone() const;

    int GetType() const { return m_type; }

protected:
    VQXEvent(const VQXEvent&) = default;
    VQXEvent& operator=(const VQXEvent&) = default;

private:
    int m_type;
};

} // namespace VQBaseLib
