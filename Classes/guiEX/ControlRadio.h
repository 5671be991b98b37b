#pragma once

#include <map>
#include <string>
#include <unordered_map>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Control.h"

namespace eng {
class Scale9Sprite;
}

class CRadioGrounp;

// A check box or radio button: a background, a check image shown only while
// selected, and a title, each chosen per control state. Controls put into one
// CRadioGrounp deselect each other when single select is on. The look follows
// the state through needsLayout(); touches and selection changes go out as
// the engine's control events.
class ControlRadio : public eng::Control {
public:
    // Scripts make one with new and initialise it themselves.
    ControlRadio() = default;
    // Recognises radio controls among a group's members.
    static constexpr int kRadioTag = 0x12345;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kRadioZ = 10;
    static constexpr int kTitleZ = 11;
    // label position
    static constexpr unsigned int kLabelKeep = 0;
    static constexpr unsigned int kLabelCentre = 1;
    static constexpr unsigned int kLabelBeside = 2;
    // A container that moved more than this many points while the finger was
    // down was scrolled, not tapped.
    static constexpr float kMovedTolerance = 20;

    static ControlRadio* create(eng::Scale9Sprite* radio, eng::Scale9Sprite* background,
                                eng::Node* label, unsigned int labelPosition);
    static ControlRadio* create(eng::Scale9Sprite* radio);
    static ControlRadio* create(eng::Scale9Sprite* radio, eng::Scale9Sprite* background);
    static ControlRadio* create(eng::Scale9Sprite* radio, eng::Node* label,
                                unsigned int labelPosition);
    ~ControlRadio() override;

    virtual bool initWithRadioAndBackGroundSprite(eng::Scale9Sprite* radio,
                                                  eng::Scale9Sprite* background, eng::Node* label,
                                                  unsigned int labelPosition);

    void setSelected(bool selected) override;
    void needsLayout() override;
    // Also on every coloured child (they do not cascade: each gets the value).
    void setOpacity(uint8_t opacity) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    virtual eng::Scale9Sprite* getRadioSprite() const { return m_radioSprite; }
    virtual void setRadioSprite(eng::Scale9Sprite* sprite);
    virtual eng::Scale9Sprite* getBackgroundSprite() const { return m_backgroundSprite; }
    virtual void setBackgroundSprite(eng::Scale9Sprite* sprite);
    virtual eng::Size getPreferredSize() const { return m_preferredSize; }
    virtual void setPreferredSize(eng::Size size);
    virtual eng::Node* getTitleLabel() const { return m_titleLabel; }
    virtual void setTitleLabel(eng::Node* label);
    virtual eng::Color3B getCurrentTitleColor() const { return m_currentTitleColor; }
    virtual bool getSingleSelect() const { return m_singleSelect; }
    virtual void setSingleSelect(bool singleSelect) { m_singleSelect = singleSelect; }
    virtual bool getCanGiveup() const { return m_canGiveup; }
    virtual void setCanGiveup(bool canGiveup) { m_canGiveup = canGiveup; }
    virtual unsigned int getLabelPosition() const { return m_labelPosition; }
    virtual void setLabelPosition(unsigned int position) { m_labelPosition = position; }
    virtual bool getIgnorebyMoved() const { return m_ignoreByMoved; }
    virtual void setIgnorebyMoved(bool ignore) { m_ignoreByMoved = ignore; }
    virtual bool getRadioScale9Enabled() const { return m_radioScale9Enabled; }
    virtual void setRadioScale9Enabled(bool enabled) { m_radioScale9Enabled = enabled; }
    virtual int getVerticalMargin() const { return m_verticalMargin; }
    virtual int getHorizontalOrigin() const { return m_horizontalOrigin; }
    virtual void setMargins(int horizontalOrigin, int verticalMargin);
    virtual std::string getTitleForState(int state) const;
    virtual void setTitleForState(const std::string& title, int state);
    virtual eng::Color3B getTitleColorForState(int state) const;
    virtual void setTitleColorForState(eng::Color3B color, int state);
    virtual eng::Node* getTitleLabelForState(int state) const;
    virtual void setTitleLabelForState(eng::Node* label, int state);
    virtual eng::Scale9Sprite* getBackgroundSpriteForState(int state) const;
    virtual void setBackgroundSpriteForState(eng::Scale9Sprite* sprite, int state);
    virtual eng::Scale9Sprite* getRadioSpriteForState(int state) const;
    virtual void setRadioSpriteForState(eng::Scale9Sprite* sprite, int state);
    virtual eng::Vec2 getLabelAnchorPoint() const { return m_labelAnchorPoint; }
    virtual void setLabelAnchorPoint(eng::Vec2 anchor);

    const std::string& getCurrentTitle() const { return m_currentTitle; }
    void setAdjustBackgroundImage(bool adjust);
    bool doesAdjustBackgroundImage() const { return m_adjustBackgroundImage; }

    // Grouping. The control keeps the group alive (and the group its
    // members) until the group is emptied.
    void setGroup(CRadioGrounp* group);
    void setGroupId(const std::string& groupId);
    const std::string& getGrounpId() const { return m_groupId; }
    void deselectOthersInGroup();
    CRadioGrounp* getGroup() const { return m_group; }

private:
    // The world position of the parent's origin: what a scrolling container
    // moves.
    eng::Vec2 parentOriginInWorld() const;
    bool movedSinceTouchBegan() const;
    void applySelectionRule();
    void endHighlight();
    void placeTitleLabel(eng::Size size);
    eng::Size layoutBounds() const;

    eng::Scale9Sprite* m_radioSprite = nullptr;
    eng::Scale9Sprite* m_backgroundSprite = nullptr;
    eng::Size m_preferredSize;
    eng::Node* m_titleLabel = nullptr;
    eng::Color3B m_currentTitleColor = eng::Color3B::BLACK;
    // Scripts are expected to set it; off, a control is a plain check box.
    bool m_singleSelect = false;
    bool m_canGiveup = false;
    unsigned int m_labelPosition = kLabelKeep;
    bool m_ignoreByMoved = false;
    bool m_radioScale9Enabled = false;
    int m_verticalMargin = 2;
    int m_horizontalOrigin = 8;
    eng::Vec2 m_labelAnchorPoint;
    bool m_layoutReady = false;
    bool m_adjustBackgroundImage = false;
    std::string m_groupId;
    CRadioGrounp* m_group = nullptr;
    std::string m_currentTitle;
    std::unordered_map<int, std::string> m_titles;
    std::unordered_map<int, eng::Color3B> m_titleColors;
    std::map<int, eng::Node*> m_titleLabels;
    std::map<int, eng::Scale9Sprite*> m_backgrounds;
    std::map<int, eng::Scale9Sprite*> m_radios;
    eng::Vec2 m_touchAnchor;
};
