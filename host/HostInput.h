#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventTouch.h"

// The input a script (host.touch, host.key) or an input file asks the host
// to play, held until the next frame starts. Touch locations are design
// points with the origin at the bottom left; they reach the director as the
// screen pixels a device would report (origin at the top left), so they take
// the same way through the view as a device's touches.
class HostInput {
public:
    // "began", "moved", "ended", "cancelled"; false for another name.
    static bool touchCodeByName(const std::string& name, eng::EventTouch::EventCode& code);
    // "back", "menu"; false for another name.
    static bool keyCodeByName(const std::string& name, eng::EventKeyboard::KeyCode& code);

    // One touch change or one key (pressed, then released).
    struct Item {
        static Item touch(eng::EventTouch::EventCode code, int id, eng::Vec2 location);
        static Item key(eng::EventKeyboard::KeyCode code);

        bool isKey;
        eng::EventTouch::EventCode touchCode;
        eng::EventKeyboard::KeyCode keyCode;
        int id;
        eng::Vec2 location;
    };

    void queue(const Item& item) { m_queue.push_back(item); }

    // Hands what was queued, in order, to the director (dropped without a
    // view); input queued meanwhile waits for the next call.
    void deliver();

private:
    static void deliverTouch(const Item& item);

    std::vector<Item> m_queue;
};
