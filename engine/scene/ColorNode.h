#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace eng {

// A node with a colour and an opacity. With cascading on, a node's displayed
// colour (opacity) is its own multiplied by its parent's displayed one, and
// changes pass down to coloured children that cascade. Opacity that modifies
// RGB (for premultiplied textures) scales the drawn colour by the opacity.
class ColorNode : public Node {
public:
    static ColorNode* create();

    virtual void setColor(Color3B color);
    Color3B getColor() const { return m_realColor; }
    Color3B getDisplayedColor() const { return m_displayedColor; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }

    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    virtual void setOpacityModifyRGB(bool modify) {
        m_opacityModifyRGB = modify;
        updateColor();
    }
    virtual bool isOpacityModifyRGB() const { return m_opacityModifyRGB; }

    // Recompute the displayed values from the parent's displayed ones.
    virtual void updateDisplayedColor(Color3B parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Node::addChild;

    // The vertex colour for the displayed colour and opacity (RGB scaled by
    // opacity when opacity modifies RGB).
    Color4B getDrawColor() const;

protected:
    ColorNode() = default;
    // Called after the displayed colour or opacity changed: subclasses update
    // their vertices.
    virtual void updateColor() {}

private:
    void passColorToChild(Node* child);
    // What the parent passes down: its displayed value when it cascades,
    // white (opaque) otherwise.
    Color3B colorFromParent() const;
    uint8_t opacityFromParent() const;

    Color3B m_realColor;
    Color3B m_displayedColor;
    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    bool m_cascadeColor = false;
    bool m_cascadeOpacity = false;
    bool m_opacityModifyRGB = false;
};

} // namespace eng
