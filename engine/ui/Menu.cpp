/*
 * Lays out menu items and turns one finger's touches into selecting and activating them.
 * m_tracking says that a finger is being followed, while m_selectedItem may be null meanwhile
 * because the finger is off the items. Selection changes pass through track(), which pairs
 * selected() with unselected() and retain with release.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuItem.h"

namespace eng {

Menu* Menu::create() { return create({}); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    menu->autorelease();
    return menu;
}

Menu::Menu() {
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setTouchPriority(kHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

Menu::~Menu() {
    if (m_selectedItem) m_selectedItem->release();
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child)) found.push_back(item);
    return found;
}

// --- layout ----------------------------------------------------------------

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<MenuItem*> all = items();
    // Starting at minus one padding leaves gaps only between items. Two items 40 high with padding
    // 5 give -5 + 45 + 45 = 85, so top is 42.5 and the centres land at 22.5 and -22.5.
    float height = -padding;
    for (MenuItem* item : all)
        height += item->getContentSize().height * item->getScaleY() + padding;
    float top = height / 2;
    for (MenuItem* item : all) {
        float itemHeight = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, top - itemHeight / 2);
        top -= itemHeight + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItem*> all = items();
    float width = -padding;
    for (MenuItem* item : all)
        width += item->getContentSize().width * item->getScaleX() + padding;
    float left = -width / 2;
    for (MenuItem* item : all) {
        float itemWidth = item->getContentSize().width * item->getScaleX();
        item->setPosition(left + itemWidth / 2, 0);
        left += itemWidth + padding;
    }
}

// --- touches ---------------------------------------------------------------

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    // Item rectangles are in their parent's space, which is the menu's, so the touch is converted
    // to it first.
    Vec2 local = convertToNodeSpace(touch->getLocation());
    std::vector<MenuItem*> all = items();
    // Children are kept in drawing order once sorted: the last drawn is on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && item->rect().containsPoint(local))
            return item;
    }
    return nullptr;
}

void Menu::track(MenuItem* item) {
    // Moves within the same item stop here, so selected() is not called again for each of them.
    if (item == m_selectedItem) return;
    if (m_selectedItem) {
        m_selectedItem->unselected();
        m_selectedItem->release();
    }
    m_selectedItem = item;
    if (item) {
        item->retain();
        item->selected();
    }
}

void Menu::stopTracking() {
    track(nullptr);
    m_tracking = false;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is refused while the first is followed.
    if (m_tracking || !m_enabled || !isShownWithAncestors()) return false;
    // itemForTouch takes the last child hit as the front-most, which holds only once the children
    // are sorted.
    sortAllChildren();
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    track(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (m_tracking) track(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!m_tracking) return;
    MenuItem* item = m_selectedItem;
    // Hit again at the lifting point, since the item may have been disabled, hidden or moved after
    // the last move.
    bool liftedOnIt = item && itemForTouch(touch) == item && item->getParent() == this;
    // The activation may remove the menu or the item from the scene.
    retain();
    if (item) item->retain();
    // Done before the activation, so the callback finds the item unselected and the menu ready for
    // a new touch. It drops the menu's reference, hence the local retain above.
    stopTracking();
    if (liftedOnIt) item->activate();
    if (item) item->release();
    release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (m_tracking) stopTracking();
}

void Menu::onExit() {
    // If tracking stayed on after leaving the scene, onTouchBegan would refuse later touches.
    if (m_tracking) stopTracking();
    Layer::onExit();
}

} // namespace eng
