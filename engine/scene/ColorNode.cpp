/*
 * Keeps an own and a displayed value for both colour and opacity, and pushes displayed values down
 * the node tree. A setter stores the own value, fetches what the parent passes down and
 * recomputes; the update then recurses into direct children that are ColorNodes. The recursion
 * ends at a node whose cascade flag is off and at a plain Node, even when coloured nodes hang
 * below it. Adding a child starts the same update at that child.
 */
#include "engine/scene/ColorNode.h"

namespace eng {

namespace {

// The division rounds down: 128 by 128 gives 16384 / 255 = 64, while 255 leaves the other factor
// unchanged. The product is computed as int, so 255 * 255 does not overflow.
uint8_t multiplyChannel(uint8_t own, uint8_t parent) {
    return static_cast<uint8_t>(own * parent / 255);
}

} // namespace

ColorNode* ColorNode::create() {
    auto* node = new ColorNode();
    node->autorelease();
    return node;
}

void ColorNode::setColor(Color3B color) {
    m_realColor = color;
    updateDisplayedColor(colorFromParent());
}

void ColorNode::setOpacity(uint8_t opacity) {
    m_realOpacity = opacity;
    updateDisplayedOpacity(opacityFromParent());
}

void ColorNode::setCascadeColorEnabled(bool enabled) {
    if (enabled == m_cascadeColor) return;
    m_cascadeColor = enabled;
    // Off: the children show their own colours again.
    Color3B passed = enabled ? m_displayedColor : Color3B::WHITE;
    for (Node* child : getChildren()) {
        if (auto* colored = dynamic_cast<ColorNode*>(child)) colored->updateDisplayedColor(passed);
    }
}

void ColorNode::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == m_cascadeOpacity) return;
    m_cascadeOpacity = enabled;
    // 255 is neutral in multiplyChannel, so switching the cascade off gives the children back
    // their own opacity.
    uint8_t passed = enabled ? m_displayedOpacity : 255;
    for (Node* child : getChildren()) {
        if (auto* colored = dynamic_cast<ColorNode*>(child))
            colored->updateDisplayedOpacity(passed);
    }
}

void ColorNode::updateDisplayedColor(Color3B parentColor) {
    m_displayedColor = {multiplyChannel(m_realColor.r, parentColor.r),
                        multiplyChannel(m_realColor.g, parentColor.g),
                        multiplyChannel(m_realColor.b, parentColor.b)};
    // Runs before the children are updated, and also when the recomputed colour equals the old
    // one.
    updateColor();
    if (!m_cascadeColor) return;
    for (Node* child : getChildren()) {
        if (auto* colored = dynamic_cast<ColorNode*>(child))
            colored->updateDisplayedColor(m_displayedColor);
    }
}

void ColorNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    m_displayedOpacity = multiplyChannel(m_realOpacity, parentOpacity);
    updateColor();
    if (!m_cascadeOpacity) return;
    for (Node* child : getChildren()) {
        if (auto* colored = dynamic_cast<ColorNode*>(child))
            colored->updateDisplayedOpacity(m_displayedOpacity);
    }
}

Color3B ColorNode::colorFromParent() const {
    auto* parent = dynamic_cast<const ColorNode*>(getParent());
    return parent && parent->m_cascadeColor ? parent->m_displayedColor : Color3B::WHITE;
}

uint8_t ColorNode::opacityFromParent() const {
    auto* parent = dynamic_cast<const ColorNode*>(getParent());
    return parent && parent->m_cascadeOpacity ? parent->m_displayedOpacity : 255;
}

void ColorNode::addChild(Node* child, int localZOrder, int tag) {
    Node::addChild(child, localZOrder, tag);
    passColorToChild(child);
}

void ColorNode::addChild(Node* child, int localZOrder, const std::string& name) {
    Node::addChild(child, localZOrder, name);
    passColorToChild(child);
}

void ColorNode::passColorToChild(Node* child) {
    auto* colored = dynamic_cast<ColorNode*>(child);
    // A child that Node::addChild did not place under this node keeps its displayed values; null
    // fails the cast and ends here too.
    if (!colored || colored->getParent() != this) return;
    if (m_cascadeColor) colored->updateDisplayedColor(m_displayedColor);
    if (m_cascadeOpacity) colored->updateDisplayedOpacity(m_displayedOpacity);
}

Color4B ColorNode::getDrawColor() const {
    if (!m_opacityModifyRGB) return Color4B(m_displayedColor, m_displayedOpacity);
    // A displayed red of 200 at opacity 128 becomes 200 * 128 / 255 = 100; alpha stays 128.
    return Color4B(multiplyChannel(m_displayedColor.r, m_displayedOpacity),
                   multiplyChannel(m_displayedColor.g, m_displayedOpacity),
                   multiplyChannel(m_displayedColor.b, m_displayedOpacity), m_displayedOpacity);
}

} // namespace eng
