/*
 * Draws and drives a radio button from per-state tables of titles, colours, labels, backgrounds
 * and check images. The table setters call needsLayout when they touch the current state; it makes
 * that state's entries the current parts, sizes the control around them and shows them. A touch
 * sets the highlighted state, and its end may change the selection through setSelected, which
 * deselects the rest of the group before sending its own event. Layout does nothing until
 * initWithRadioAndBackGroundSprite has set m_layoutReady.
 */
#include "Classes/guiEX/ControlRadio.h"

#include <cmath>

#include "Classes/guiEX/CRadioGrounp.h"
#include "engine/base/Assert.h"
#include "engine/scene/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using eng::Node;
using eng::Scale9Sprite;

// The state's own entry, else the normal state's, else null.
template <typename Table>
const typename Table::mapped_type* stateOrNormal(const Table& table, int state) {
    auto found = table.find(state);
    if (found == table.end()) found = table.find(eng::Control::kStateNormal);
    return found == table.end() ? nullptr : &found->second;
}

// The tables map to pointers, so a lookup yields a pointer to a pointer; this unwraps it and
// passes a miss on as null.
template <typename T> T* nodeOrNull(T* const* entry) { return entry ? *entry : nullptr; }

// Keeps a reference to the new one before dropping the old one: they may be
// the same object.
template <typename T> void replaceHeld(T*& held, T* replacement) {
    if (replacement) replacement->retain();
    if (held) held->release();
    held = replacement;
}

void showAt(Node* node, eng::Size size) {
    if (!node) return;
    node->setPosition(size.width * 0.5f, size.height * 0.5f);
    node->setVisible(true);
}

void hide(Node* node) {
    if (node) node->setVisible(false);
}

// One positive side is enough: a rect 0 wide and 20 high counts as non-empty.
bool isNonEmpty(const eng::Rect& rect) { return rect.size.width > 0 || rect.size.height > 0; }

} // namespace

ControlRadio* ControlRadio::create(Scale9Sprite* radio, Scale9Sprite* background, Node* label,
                                   unsigned int labelPosition) {
    // Handed to the pool first: a failed assertion during a script's call
    // leaves the initialisation by a script error.
    auto* control = new ControlRadio();
    control->autorelease();
    return control->initWithRadioAndBackGroundSprite(radio, background, label, labelPosition)
               ? control
               : nullptr;
}

// With neither background nor label, the control takes its size from the check image of the
// selected state.
ControlRadio* ControlRadio::create(Scale9Sprite* radio) {
    return create(radio, nullptr, nullptr, kLabelBeside);
}

ControlRadio* ControlRadio::create(Scale9Sprite* radio, Scale9Sprite* background) {
    return create(radio, background, nullptr, kLabelBeside);
}

ControlRadio* ControlRadio::create(Scale9Sprite* radio, Node* label, unsigned int labelPosition) {
    return create(radio, nullptr, label, labelPosition);
}

// A sprite can be a current part and a table entry at once, retained separately for each use, so
// both references are dropped here.
ControlRadio::~ControlRadio() {
    replaceHeld<Scale9Sprite>(m_radioSprite, nullptr);
    replaceHeld<Scale9Sprite>(m_backgroundSprite, nullptr);
    replaceHeld<Node>(m_titleLabel, nullptr);
    for (auto* table : {&m_backgrounds, &m_radios})
        for (auto& entry : *table)
            entry.second->release();
    for (auto& entry : m_titleLabels)
        entry.second->release();
}

// Makes the given parts the current ones, then enters them in the tables: background and text
// label under the normal state, where other states fall back to them, and the check image under
// the selected state alone.
bool ControlRadio::initWithRadioAndBackGroundSprite(Scale9Sprite* radio, Scale9Sprite* background,
                                                    Node* label, unsigned int labelPosition) {
    if (!Control::init()) return false;
    ENG_ASSERT(radio, "radio sprite must be not null");
    // From here on needsLayout does its work, so setters below may lay out a half-filled control;
    // the call near the end settles the result.
    m_layoutReady = true;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setRadioSprite(radio);
    setTitleLabel(label);
    setLabelPosition(labelPosition);
    setBackgroundSprite(background);
    setColor(eng::Color3B::WHITE);
    // Each child gets the opacity itself (setOpacity), so it must not
    // multiply by ours as well.
    setCascadeOpacityEnabled(false);
    setOpacity(255);
    setOpacityModifyRGB(true);
    if (auto* text = dynamic_cast<eng::LabelTTF*>(label)) {
        setTitleForState(text->getString(), kStateNormal);
        setTitleColorForState(text->getColor(), kStateNormal);
        setTitleLabelForState(label, kStateNormal);
    }
    if (background) setBackgroundSpriteForState(background, kStateNormal);
    setRadioSpriteForState(radio, kStateSelected);
    needsLayout();
    // Group code acts only on nodes with this tag, so a control given another tag drops out of
    // selectAll and of the deselection by other members.
    setTag(kRadioTag);
    return true;
}

// --- current parts ----------------------------------------------------------

void ControlRadio::setRadioSprite(Scale9Sprite* sprite) { replaceHeld(m_radioSprite, sprite); }

void ControlRadio::setBackgroundSprite(Scale9Sprite* sprite) {
    replaceHeld(m_backgroundSprite, sprite);
}

void ControlRadio::setTitleLabel(Node* label) { replaceHeld(m_titleLabel, label); }

void ControlRadio::setLabelAnchorPoint(eng::Vec2 anchor) {
    m_labelAnchorPoint = anchor;
    if (m_titleLabel) m_titleLabel->setAnchorPoint(anchor);
}

void ControlRadio::setMargins(int horizontalOrigin, int verticalMargin) {
    m_horizontalOrigin = horizontalOrigin;
    m_verticalMargin = verticalMargin;
    needsLayout();
}

void ControlRadio::setAdjustBackgroundImage(bool adjust) {
    m_adjustBackgroundImage = adjust;
    needsLayout();
}

// --- per-state tables -------------------------------------------------------

namespace {

// Puts `node` in the table for the state, in place of the one it had (which
// leaves the control), as a hidden child at z.
template <typename T>
void replaceStateNode(ControlRadio* control, std::map<int, T*>& table, T* node, int state, int z) {
    auto found = table.find(state);
    if (found != table.end()) {
        // The table's reference keeps the node valid for removeChild and goes afterwards. If the
        // node is also a current part, that separate reference lasts until the part is replaced.
        control->removeChild(found->second, true);
        found->second->release();
        table.erase(found);
    }
    ENG_ASSERT(node, "Object is nullptr!");
    node->retain();
    table[state] = node;
    node->setVisible(false);
    // showAt places nodes at the middle of the control, which centres them only with this anchor.
    node->setAnchorPoint({0.5f, 0.5f});
    control->addChild(node, z);
}

} // namespace

void ControlRadio::setTitleForState(const std::string& title, int state) {
    // An empty title removes the entry instead of storing an empty string, so the state falls back
    // to the normal title.
    m_titles.erase(state);
    if (!title.empty()) m_titles[state] = title;
    if (state == getState()) needsLayout();
}

std::string ControlRadio::getTitleForState(int state) const {
    const std::string* title = stateOrNormal(m_titles, state);
    return title ? *title : std::string();
}

void ControlRadio::setTitleColorForState(eng::Color3B color, int state) {
    m_titleColors[state] = color;
    if (state == getState()) needsLayout();
}

eng::Color3B ControlRadio::getTitleColorForState(int state) const {
    const eng::Color3B* color = stateOrNormal(m_titleColors, state);
    return color ? *color : eng::Color3B::WHITE;
}

void ControlRadio::setTitleLabelForState(Node* label, int state) {
    replaceStateNode(this, m_titleLabels, label, state, kTitleZ);
    if (state == getState()) needsLayout();
}

Node* ControlRadio::getTitleLabelForState(int state) const {
    return nodeOrNull(stateOrNormal(m_titleLabels, state));
}

void ControlRadio::setBackgroundSpriteForState(Scale9Sprite* sprite, int state) {
    replaceStateNode(this, m_backgrounds, sprite, state, kBackgroundZ);
    if (state == getState()) needsLayout();
}

Scale9Sprite* ControlRadio::getBackgroundSpriteForState(int state) const {
    return nodeOrNull(stateOrNormal(m_backgrounds, state));
}

void ControlRadio::setRadioSpriteForState(Scale9Sprite* sprite, int state) {
    replaceStateNode(this, m_radios, sprite, state, kRadioZ);
    if (state == getState()) needsLayout();
}

// The check image belongs to its own state only: no fallback.
Scale9Sprite* ControlRadio::getRadioSpriteForState(int state) const {
    auto found = m_radios.find(state);
    return found == m_radios.end() ? nullptr : found->second;
}

// --- layout -----------------------------------------------------------------

void ControlRadio::placeTitleLabel(eng::Size size) {
    if (!m_titleLabel) return;
    // Other values of m_labelPosition leave the label where it is.
    if (m_labelPosition == kLabelCentre)
        m_titleLabel->setPosition(size.width * 0.5f, size.height * 0.5f);
    else if (m_labelPosition == kLabelBeside)
        m_titleLabel->setPosition(size.width, size.height * 0.5f);
}

// A background of 40 by 40 with a label of 60 by 20 beside it gives rects from 0 to 40 and from 40
// to 100, whose union is 100 by 40. A centred label adds nothing to the size, unless there is no
// background or check image to measure, and then it still counts as empty.
eng::Size ControlRadio::layoutBounds() const {
    eng::Rect background;
    if (m_backgroundSprite) {
        background = eng::Rect({0, 0}, m_backgroundSprite->getContentSize());
    } else if (Scale9Sprite* check = getRadioSpriteForState(kStateSelected)) {
        background = eng::Rect({0, 0}, check->getContentSize());
    }
    eng::Rect title;
    if (m_titleLabel && m_labelPosition == kLabelBeside)
        title = eng::Rect({background.size.width, 0}, m_titleLabel->getContentSize());
    if (!isNonEmpty(background)) return title.size;
    if (!isNonEmpty(title)) return background.size;
    return background.unionWith(title).size;
}

void ControlRadio::needsLayout() {
    if (!m_layoutReady) return;
    // The old parts are hidden while the pointers still name them: the new state may use other
    // nodes, and the old ones would stay visible beside them.
    hide(m_titleLabel);
    hide(m_backgroundSprite);

    int state = getState();
    m_currentTitle = getTitleForState(state);
    m_currentTitleColor = getTitleColorForState(state);
    setTitleLabel(getTitleLabelForState(state));
    // A label without a title entry keeps its own text.
    if (auto* text = dynamic_cast<eng::LabelTTF*>(m_titleLabel))
        if (!m_currentTitle.empty()) text->setString(m_currentTitle);
    if (auto* coloured = dynamic_cast<eng::ColorNode*>(m_titleLabel))
        coloured->setColor(m_currentTitleColor);
    // Provisional: the parts chosen in this pass decide the new size, so label and background are
    // placed again after setContentSize.
    placeTitleLabel(getContentSize());

    setBackgroundSprite(getBackgroundSpriteForState(state));
    showAt(m_backgroundSprite, getContentSize());
    if (m_radioSprite)
        m_radioSprite->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);

    // Must follow the choice of parts and the new title text, since layoutBounds measures them.
    setContentSize(layoutBounds());
    eng::Size size = getContentSize();
    showAt(m_backgroundSprite, size);
    placeTitleLabel(size);
    if (m_titleLabel) m_titleLabel->setVisible(true);

    // The old check image is hidden before the pointer moves on. The new one shows only if the
    // state has its own entry and the control is selected, so a check image entered for the normal
    // state stays hidden on an unselected control.
    hide(m_radioSprite);
    setRadioSprite(getRadioSpriteForState(state));
    if (m_radioSprite && isSelected()) showAt(m_radioSprite, size);
}

// A size of 0 by 0 means no preference: it turns background adjustment back on and leaves the
// sprites at the sizes they have. One non-zero side is enough to count as a size. It goes to the
// backgrounds in the table, and to the check images only with m_radioScale9Enabled.
void ControlRadio::setPreferredSize(eng::Size size) {
    bool sized = size.width != 0 || size.height != 0;
    m_adjustBackgroundImage = !sized;
    if (sized) {
        for (auto& entry : m_backgrounds)
            entry.second->setPreferredSize(size);
        if (m_radioScale9Enabled)
            for (auto& entry : m_radios)
                entry.second->setPreferredSize(size);
    }
    m_preferredSize = size;
    needsLayout();
}

void ControlRadio::setOpacity(uint8_t opacity) {
    Control::setOpacity(opacity);
    for (Node* child : getChildren())
        if (auto* coloured = dynamic_cast<eng::ColorNode*>(child)) coloured->setOpacity(opacity);
    // During initialisation the current parts are set before they become children, so the loop
    // above misses them.
    if (m_radioSprite) m_radioSprite->setOpacity(opacity);
    if (m_backgroundSprite) m_backgroundSprite->setOpacity(opacity);
}

// --- touches ----------------------------------------------------------------

eng::Vec2 ControlRadio::parentOriginInWorld() const {
    return getParent() ? getParent()->convertToWorldSpace({0, 0}) : eng::Vec2();
}

// Compares the parent's position with the one stored at the start of the touch, not the finger's:
// a container scrolled meanwhile counts as moved, a finger sliding over a still one does not.
// Either axis alone is enough.
bool ControlRadio::movedSinceTouchBegan() const {
    eng::Vec2 now = parentOriginInWorld();
    return std::fabs(now.x - m_touchAnchor.x) > kMovedTolerance ||
           std::fabs(now.y - m_touchAnchor.y) > kMovedTolerance;
}

bool ControlRadio::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible()) return false;
    m_state = kStateHighlighted;
    // Stored before the event goes out, so that scrolling started by a handler counts as movement.
    m_touchAnchor = parentOriginInWorld();
    sendActionsForControlEvents(kEventTouchDown);
    return true;
}

void ControlRadio::onTouchMoved(eng::Touch*, eng::Event*) {}

// Back to the state the flags give (not plain normal): a selected control
// that stays selected must keep its selected look at the next layout.
void ControlRadio::endHighlight() { updateState(); }

// With single select on and m_canGiveup off, tapping a selected radio changes nothing, so a tap
// cannot leave the group without a selection. In the other cases a tap toggles.
void ControlRadio::applySelectionRule() {
    if (!m_singleSelect || m_canGiveup)
        setSelected(!isSelected());
    else if (!isSelected())
        setSelected(true);
}

void ControlRadio::onTouchEnded(eng::Touch*, eng::Event*) {
    // A handler run from here may empty the group that holds the control
    // or take it off the screen.
    retain();
    // Needed in both branches: when the touch counts as moved, or the rule leaves the selection
    // alone, nothing below takes m_state out of highlighted.
    endHighlight();
    if (m_ignoreByMoved && getParent() && movedSinceTouchBegan()) {
        sendActionsForControlEvents(kEventTouchUpOutside);
    } else {
        applySelectionRule();
        // Sent after the rule, so handlers see the final selection; if that changed, the
        // value-changed event has already gone out.
        sendActionsForControlEvents(kEventTouchUpInside);
    }
    release();
}

void ControlRadio::onTouchCancelled(eng::Touch*, eng::Event*) {
    // A cancelled touch leaves the selection as it was.
    endHighlight();
    sendActionsForControlEvents(kEventTouchCancel);
}

// --- selection and groups ---------------------------------------------------

void ControlRadio::setSelected(bool selected) {
    if (selected == isSelected()) return;
    m_state = selected ? kStateSelected : kStateNormal;
    Control::setSelected(selected);
    // Runs before this control's own event. If A is selected and B gets selected, A's
    // value-changed event comes first, with B already marked, and then B's. A deselected member
    // fails this test, so the deselection does not spread through the group again.
    if (isSelected() && m_singleSelect) deselectOthersInGroup();
    sendActionsForControlEvents(kEventValueChanged);
}

void ControlRadio::deselectOthersInGroup() {
    if (!m_group) return;
    CRadioGrounp::Snapshot members(m_group);
    for (Node* member : members.members()) {
        auto* radio = dynamic_cast<ControlRadio*>(member);
        // The member's own single-select setting is not asked, so a multi-select radio in the
        // group is deselected too.
        if (radio && radio != this && radio->isSelected() && member->getTag() == kRadioTag)
            radio->setSelected(false);
    }
}

void ControlRadio::setGroup(CRadioGrounp* group) {
    // Null is ignored, so this call cannot take a control out of its group.
    if (!group || group == m_group) return;
    // Set before setGroupId, which may walk m_group to deselect the others.
    m_group = group;
    setGroupId(group->getGroupId());
    group->addChild(this);
    setUserObject(group);
}

void ControlRadio::setGroupId(const std::string& groupId) {
    if (groupId == m_groupId) return;
    m_groupId = groupId;
    // A selected single-select control that gets a new id takes the selection over at once,
    // without waiting for a tap.
    if (isSelected() && m_singleSelect) deselectOthersInGroup();
}
