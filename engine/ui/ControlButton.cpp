/*
 * Shows a button as a title label centred over one background sprite chosen by control state.
 * Titles, colours and backgrounds are kept in maps by state, and a state without an entry borrows
 * the normal one. needsLayout() copies the current entries to the label, sizes the button and
 * places both children; until init has created the label and set m_layoutReady it does nothing.
 * The background map holds its own reference to each sprite, besides the sprite being a child of
 * the button.
 */
#include "engine/ui/ControlButton.h"

#include "engine/scene/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

namespace eng {

namespace {

constexpr int kBackgroundZ = 0;
constexpr int kTitleZ = 1;

// The state's own entry, else the normal state's, else null.
template <typename Map> const typename Map::mapped_type* ownOrNormal(const Map& table, int state) {
    // With an entry for normal (1) alone, asking for highlighted (2) gives that entry. The pointer
    // refers into the map and is valid until the entry is erased.
    auto found = table.find(state);
    if (found == table.end()) found = table.find(Control::kStateNormal);
    return found == table.end() ? nullptr : &found->second;
}

} // namespace

ControlButton* ControlButton::create() { return create(nullptr, nullptr); }

ControlButton* ControlButton::create(LabelTTF* label, Scale9Sprite* background) {
    auto* button = new ControlButton();
    if (!button->initWithLabelAndBackgroundSprite(label, background)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName,
                                     float fontSize) {
    return create(LabelTTF::create(title, fontName, fontSize), nullptr);
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return create(nullptr, background);
}

ControlButton::~ControlButton() {
    // Gives back the references taken in setBackgroundSpriteForState().
    for (auto& entry : m_backgrounds)
        entry.second->release();
}

bool ControlButton::initWithLabelAndBackgroundSprite(LabelTTF* label, Scale9Sprite* background) {
    if (!Control::init()) return false;
    // Without a label an empty one is made, so the layout can use m_titleLabel unchecked.
    m_titleLabel = label ? label : LabelTTF::create();
    m_titleLabel->setAnchorPoint({0.5f, 0.5f});
    addChild(m_titleLabel, kTitleZ);
    // The layout overwrites the label from the maps, so a given label's text and colour must be
    // stored there first or they would turn empty and white.
    if (label) {
        setTitleForState(label->getString(), kStateNormal);
        setTitleColorForState(label->getColor(), kStateNormal);
    }
    if (background) setBackgroundSpriteForState(background, kStateNormal);
    // Set once the children and normal entries are in place; the setters above reach needsLayout()
    // earlier and return at once.
    m_layoutReady = true;
    needsLayout();
    return true;
}

void ControlButton::setTitleForState(const std::string& title, int state) {
    m_titles[state] = title;
    if (state == m_state) needsLayout();
}

std::string ControlButton::getTitleForState(int state) const {
    const std::string* title = ownOrNormal(m_titles, state);
    return title ? *title : std::string();
}

void ControlButton::setTitleColorForState(Color3B color, int state) {
    m_titleColors[state] = color;
    if (state == m_state) needsLayout();
}

Color3B ControlButton::getTitleColorForState(int state) const {
    const Color3B* color = ownOrNormal(m_titleColors, state);
    return color ? *color : Color3B::WHITE;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, int state) {
    auto found = m_backgrounds.find(state);
    if (found != m_backgrounds.end()) {
        // Cleared before the release, since placeBackground() hides whatever this points at.
        if (found->second == m_backgroundSprite) m_backgroundSprite = nullptr;
        removeChild(found->second, true);
        found->second->release();
        m_backgrounds.erase(found);
    }
    if (sprite) {
        sprite->retain();
        m_backgrounds[state] = sprite;
        // Hidden until placeBackground() picks it, or the sprites of several states would show
        // together.
        sprite->setVisible(false);
        sprite->setAnchorPoint({0.5f, 0.5f});
        addChild(sprite, kBackgroundZ);
    }
    // Runs for any state, because a normal sprite may also stand in for the state now shown.
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(int state) const {
    Scale9Sprite* const* sprite = ownOrNormal(m_backgrounds, state);
    return sprite ? *sprite : nullptr;
}

void ControlButton::setPreferredSize(Size size) {
    m_preferredSize = size;
    needsLayout();
}

void ControlButton::setMargins(int horizontal, int vertical) {
    m_marginH = horizontal;
    m_marginV = vertical;
    needsLayout();
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    // The zoom is relative to the scale the button had, which comes back.
    bool zoom = highlighted && m_zoomOnTouchDown;
    // A repeated highlight must stop here, or the zoomed scale would be saved as the resting one
    // and the button would stay enlarged.
    if (zoom == m_zoomed) return;
    if (zoom) m_scaleBeforeZoom = getScale();
    setScale(zoom ? m_scaleBeforeZoom * kZoomScale : m_scaleBeforeZoom);
    m_zoomed = zoom;
}

void ControlButton::needsLayout() {
    if (!m_layoutReady) return;
    m_currentTitle = getTitleForState(m_state);
    m_currentTitleColor = getTitleColorForState(m_state);
    // The text is set before the label is measured below, so the size fits the new title.
    m_titleLabel->setString(m_currentTitle);
    m_titleLabel->setColor(m_currentTitleColor);

    Size size = m_preferredSize;
    // One positive side is enough for the preferred size to be used as given. Otherwise a 100 x 20
    // title with margins 8 and 4 makes a 116 x 28 button.
    if (size.width <= 0 && size.height <= 0) {
        Size title = m_titleLabel->getContentSize();
        size = Size{title.width + 2.0f * m_marginH, title.height + 2.0f * m_marginV};
    }
    setContentSize(size);
    m_titleLabel->setPosition(size.width / 2, size.height / 2);
    placeBackground(size);
}

void ControlButton::placeBackground(Size size) {
    // The old sprite is hidden before the choice, so a state with no background shows none; if the
    // same sprite is picked again, it is made visible at the end.
    if (m_backgroundSprite) m_backgroundSprite->setVisible(false);
    m_backgroundSprite = getBackgroundSpriteForState(m_state);
    if (!m_backgroundSprite) return;
    m_backgroundSprite->setPreferredSize(size);
    m_backgroundSprite->setPosition(size.width / 2, size.height / 2);
    m_backgroundSprite->setVisible(true);
}

} // namespace eng
