#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

// One finger on the screen, from the moment it goes down until it is lifted
// or the system cancels it. Locations are in design points with the origin
// at the bottom left (the director converts the screen's pixels). The id is
// the platform's pointer id: two fingers down at once have different ids,
// and an id may come back for a later finger.
class Touch : public Ref {
public:
    // A new autoreleased touch that went down at `location`.
    static Touch* create(int id, Vec2 location);

    int getID() const { return m_id; }
    Vec2 getLocation() const { return m_location; }
    // Where the touch was before its last move (its start before any move).
    Vec2 getPreviousLocation() const { return m_previousLocation; }
    Vec2 getStartLocation() const { return m_startLocation; }
    // The last move: location minus previous location.
    Vec2 getDelta() const { return m_location - m_previousLocation; }

    // The touch is now at `location`; the old one becomes the previous.
    void moveTo(Vec2 location);

private:
    Touch(int id, Vec2 location);

    int m_id;
    Vec2 m_location;
    Vec2 m_previousLocation;
    Vec2 m_startLocation;
};

} // namespace eng
