#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Menu;
}

// The back of a modal dialog: while it is on the screen it takes every
// touch before anything else (its touch priority), so nothing underneath
// reacts, and hands the touches to the one menu of the dialog.
class CModalDialogLayer : public eng::Layer {
public:
    // Scripts make one with new and initialise it themselves.
    CModalDialogLayer() = default;
    static constexpr int kDefaultTouchPriority = -1000;

    static CModalDialogLayer* create(int touchPriority);
    static CModalDialogLayer* node() { return create(kDefaultTouchPriority); }
    ~CModalDialogLayer() override;

    bool init(int touchPriority);
    // The menu that gets the touches; null for none. Retained: a menu taken
    // out of the dialog must not leave the layer pointing at freed memory.
    void SetMenu(eng::Menu* menu);
    eng::Menu* getMenu() const { return m_menu; }
    int getModalTouchPriority() const { return m_touchPriority; }

    void onEnter() override;
    void onExit() override;

    // Every touch is claimed; the menu follows the ones it accepted.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

private:
    void listenBeforeEverything();

    eng::Menu* m_menu = nullptr;
    bool m_menuTracking = false;
    int m_touchPriority = kDefaultTouchPriority;
};
