#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class LabelTTF;

// A menu item showing a label: it grows by a fifth while selected, and the
// label takes the disabled colour while the item is disabled (its own colour
// comes back when the item is enabled again).
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kSelectedZoom = 1.2f;

    // Null without a label.
    static MenuItemLabel* create(LabelTTF* label, Callback callback = nullptr);

    bool initWithLabel(LabelTTF* label, Callback callback);
    LabelTTF* getLabel() const { return m_label; }
    // Replaces the label's text; the item takes the label's new size.
    void setString(const std::string& text);
    void setDisabledColor(Color3B color);
    Color3B getDisabledColor() const { return m_disabledColor; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;

private:
    void fitToLabel();

    LabelTTF* m_label = nullptr;
    Color3B m_disabledColor{126, 126, 126};
    // The label's colour while the item is disabled.
    Color3B m_enabledColor = Color3B::WHITE;
    float m_unselectedScale = 1;
};

} // namespace eng
