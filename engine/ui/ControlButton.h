#pragma once

#include <map>
#include <string>

#include "engine/base/Color.h"
#include "engine/ui/Control.h"

namespace eng {

class LabelTTF;
class Scale9Sprite;

// A push button: a title (LabelTTF) over a nine-part background, each with
// a look per state. A state without a title, title colour or background of
// its own shows the normal state's (the colour falls back to white). The
// content size is the preferred size when one is set, else the title's size
// plus the margins; the background is stretched to it, both are centred.
// While highlighted the button may zoom (on by default: 1.1 times the scale
// it had, which it gets back after).
class ControlButton : public Control {
public:
    static constexpr float kZoomScale = 1.1f;

    // An empty button: no title text, no background.
    static ControlButton* create();
    // Either may be null. The label's text and colour become the normal
    // state's, the background the normal state's background.
    static ControlButton* create(LabelTTF* label, Scale9Sprite* background);
    // A title in the font, no background.
    static ControlButton* create(const std::string& title, const std::string& fontName,
                                 float fontSize);
    static ControlButton* create(Scale9Sprite* background);
    ~ControlButton() override;

    bool initWithLabelAndBackgroundSprite(LabelTTF* label, Scale9Sprite* background);

    void setTitleForState(const std::string& title, int state);
    std::string getTitleForState(int state) const;
    void setTitleColorForState(Color3B color, int state);
    Color3B getTitleColorForState(int state) const;
    // Null removes the state's own background.
    void setBackgroundSpriteForState(Scale9Sprite* sprite, int state);
    Scale9Sprite* getBackgroundSpriteForState(int state) const;

    // What the current state shows.
    LabelTTF* getTitleLabel() const { return m_titleLabel; }
    Scale9Sprite* getBackgroundSprite() const { return m_backgroundSprite; }
    const std::string& getCurrentTitle() const { return m_currentTitle; }
    Color3B getCurrentTitleColor() const { return m_currentTitleColor; }

    // 0 x 0: size to the title and margins.
    void setPreferredSize(Size size);
    Size getPreferredSize() const { return m_preferredSize; }
    // Space left and right (horizontal), below and above (vertical) the
    // title when the button sizes itself.
    void setMargins(int horizontal, int vertical);
    int getHorizontalOrigin() const { return m_marginH; }
    int getVerticalMargin() const { return m_marginV; }
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }

    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

protected:
    ControlButton() = default;

private:
    void placeBackground(Size size);

    LabelTTF* m_titleLabel = nullptr;
    Scale9Sprite* m_backgroundSprite = nullptr;
    std::string m_currentTitle;
    Color3B m_currentTitleColor = Color3B::WHITE;
    std::map<int, std::string> m_titles;
    std::map<int, Color3B> m_titleColors;
    // Retained; each is also a child while in the table.
    std::map<int, Scale9Sprite*> m_backgrounds;
    Size m_preferredSize;
    int m_marginH = 12;
    int m_marginV = 6;
    bool m_zoomOnTouchDown = true;
    bool m_zoomed = false;
    float m_scaleBeforeZoom = 1;
    bool m_layoutReady = false;
};

} // namespace eng
