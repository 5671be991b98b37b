/*
 * Holds touches and keys and plays them to the director in the order they were queued. Names
 * become codes through two small tables, and the Item factories fill the fields their kind does
 * not use with neutral values. A touch keeps its design point while it waits and is turned into
 * screen pixels only at delivery, through the view in use then.
 */
#include "host/HostInput.h"

#include <utility>

#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

namespace {

using TouchCode = eng::EventTouch::EventCode;
using KeyCode = eng::EventKeyboard::KeyCode;

const std::pair<const char*, TouchCode> kTouchNames[] = {
    {"began", TouchCode::BEGAN},
    {"moved", TouchCode::MOVED},
    {"ended", TouchCode::ENDED},
    {"cancelled", TouchCode::CANCELLED},
};

const std::pair<const char*, KeyCode> kKeyNames[] = {
    {"back", KeyCode::KEY_BACK},
    {"menu", KeyCode::KEY_MENU},
};

// Matches the whole name, case included; code is left as it was when nothing matches.
template <typename Code, size_t N>
bool codeByName(const std::pair<const char*, Code> (&names)[N], const std::string& name,
                Code& code) {
    for (const auto& [text, value] : names) {
        if (name == text) {
            code = value;
            return true;
        }
    }
    return false;
}

} // namespace

bool HostInput::touchCodeByName(const std::string& name, TouchCode& code) {
    return codeByName(kTouchNames, name, code);
}

bool HostInput::keyCodeByName(const std::string& name, KeyCode& code) {
    return codeByName(kKeyNames, name, code);
}

HostInput::Item HostInput::Item::touch(TouchCode code, int id, eng::Vec2 location) {
    // The values follow the order of Item's fields, so reordering those means changing both
    // factories.
    return {false, code, KeyCode::KEY_NONE, id, location};
}

HostInput::Item HostInput::Item::key(KeyCode code) { return {true, TouchCode::BEGAN, code, 0, {}}; }

void HostInput::deliver() {
    std::vector<Item> items;
    // Swapping empties m_queue before the first handler runs, so input queued by a handler cannot
    // disturb this loop.
    items.swap(m_queue);
    eng::Director* director = eng::Director::getInstance();
    for (const Item& item : items) {
        if (!item.isKey) {
            deliverTouch(item);
            continue;
        }
        // Press and release follow each other in one call, so no key stays held into a later
        // frame.
        director->handleKeyEvent(item.keyCode, true);
        director->handleKeyEvent(item.keyCode, false);
    }
}

void HostInput::deliverTouch(const Item& item) {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* view = director->getOpenGLView();
    // Only touches need the view; keys reach the director without one.
    if (!view) return;
    eng::Vec2 screen = view->convertDesignToScreen(item.location);
    const int ids[] = {item.id};
    const float xs[] = {screen.x};
    const float ys[] = {screen.y};
    switch (item.touchCode) {
    case TouchCode::BEGAN:
        director->handleTouchesBegin(1, ids, xs, ys);
        break;
    case TouchCode::MOVED:
        director->handleTouchesMove(1, ids, xs, ys);
        break;
    case TouchCode::ENDED:
        director->handleTouchesEnd(1, ids, xs, ys);
        break;
    case TouchCode::CANCELLED:
        director->handleTouchesCancel(1, ids, xs, ys);
        break;
    }
}
