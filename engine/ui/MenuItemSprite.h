#pragma once

#include "engine/ui/MenuItem.h"

namespace eng {

// A menu item showing one of three nodes: the normal one, the selected one
// while selected and the disabled one while disabled (each falling back to
// the normal node when not given). The item has the normal node's size.
class MenuItemSprite : public MenuItem {
public:
    // Null without a normal node.
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);

    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Each replaces the node shown for its state (null removes it; the
    // normal node cannot be removed).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal; }
    Node* getSelectedImage() const { return m_selected; }
    Node* getDisabledImage() const { return m_disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image);
    // Shows the node of the present state and hides the others.
    void updateImagesVisibility();

    Node* m_normal = nullptr;
    Node* m_selected = nullptr;
    Node* m_disabled = nullptr;
};

} // namespace eng
