#include "Classes/guiEX/CModalDialogLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Control.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "tests/unit/guiex/WidgetTesting.h"

namespace {

using eng::Control;

class ModalTest : public mobrel_test::WidgetFrameTest {
protected:
    // A 40 x 40 control centred at (50, 50), recording its events.
    Control* addButton() {
        Control* button = Control::create();
        button->setContentSize({40, 40});
        button->setPosition(50, 50);
        button->addTargetWithActionForControlEvents(
            this, [this](Control*, int event) { m_buttonEvents.push_back(event); }, 511);
        m_scene->addChild(button);
        return button;
    }

    // A menu with one 20 x 20 item centred at (20, 80) of the screen.
    eng::Menu* makeMenu() {
        eng::MenuItem* item = eng::MenuItem::create([this](eng::MenuItem*) { ++m_activations; });
        item->setContentSize({20, 20});
        eng::Menu* menu = eng::Menu::create({item});
        menu->setPosition(0, 0);
        item->setPosition(20, 80);
        m_item = item;
        return menu;
    }

    // A dialog on the screen whose menu is its child.
    CModalDialogLayer* addDialogWithMenu(eng::Menu* menu) {
        CModalDialogLayer* modal = CModalDialogLayer::node();
        modal->addChild(menu);
        modal->SetMenu(menu);
        m_scene->addChild(modal);
        m_frame.step();
        return modal;
    }

    std::vector<int> m_buttonEvents;
    int m_activations = 0;
    eng::MenuItem* m_item = nullptr;
};

TEST_F(ModalTest, BlocksTheButtonBeneathIt) {
    addButton();
    CModalDialogLayer* modal = CModalDialogLayer::node();
    EXPECT_EQ(modal->getModalTouchPriority(), CModalDialogLayer::kDefaultTouchPriority);
    m_scene->addChild(modal);
    m_frame.step();
    tap(50, 50);
    EXPECT_TRUE(m_buttonEvents.empty()) << "a modal layer without a menu swallows every touch";

    modal->removeFromParent();
    m_frame.step();
    tap(50, 50);
    EXPECT_FALSE(m_buttonEvents.empty()) << "the button hears touches once the dialog is gone";
}

TEST_F(ModalTest, ComesBeforeLayersDrawnInFrontAndMenus) {
    CModalDialogLayer* modal = CModalDialogLayer::create(-1000);
    modal->setTouchEnabled(true); // as scripts do: the layer's own listener is moved in front
    m_scene->addChild(modal);
    addButton(); // drawn after the dialog, and so in front of it
    eng::Menu* other = makeMenu();
    m_scene->addChild(other);
    m_frame.step();
    tap(50, 50);
    tap(20, 80);
    EXPECT_TRUE(m_buttonEvents.empty());
    EXPECT_EQ(m_activations, 0) << "a menu's priority comes after the dialog's";
}

TEST_F(ModalTest, HandsTouchesToItsMenu) {
    addButton();
    addDialogWithMenu(makeMenu());

    tap(20, 80);
    EXPECT_EQ(m_activations, 1) << "the menu's item is activated through the dialog";

    // Refused by the menu (beside its item): swallowed all the same, and its
    // move and end never reach the menu.
    touch('b', 50, 50);
    touch('m', 20, 80);
    EXPECT_FALSE(m_item->isSelected());
    touch('e', 20, 80);
    EXPECT_EQ(m_activations, 1);
    EXPECT_TRUE(m_buttonEvents.empty());

    touch('b', 20, 80);
    EXPECT_TRUE(m_item->isSelected());
    touch('c', 20, 80);
    EXPECT_FALSE(m_item->isSelected()) << "a cancellation reaches the menu";
    EXPECT_EQ(m_activations, 1);
}

// The dialog holds its menu: one taken out and dropped does not leave it
// pointing at freed memory.
TEST_F(ModalTest, AMenuRemovedFromTheDialogStaysValid) {
    eng::Menu* menu = makeMenu();
    CModalDialogLayer* modal = addDialogWithMenu(menu);
    menu->removeFromParent();
    m_frame.step();
    tap(20, 80);
    EXPECT_EQ(m_activations, 1) << "the menu still gets the touches it accepts";
    modal->SetMenu(nullptr);
    tap(20, 80);
    EXPECT_EQ(m_activations, 1);
}

TEST_F(ModalTest, ScriptsBuildADialog) {
    openScripts();
    runLua(R"(
        local modal = CModalDialogLayer:node()
        local menu = eng.Menu:create()
        modal:addChild(menu, 1)
        modal:SetMenu(menu)
        claimed = tostring(modal:onTouchBegan({x = 1, y = 1}))
        modal:onTouchMoved({x = 2, y = 2})
        modal:onTouchEnded({x = 2, y = 2})
        modal:onTouchCancelled({x = 2, y = 2})
        children = menu:getParent() == modal and 'child' or 'not a child'
    )");
    EXPECT_EQ(luaGlobal("claimed"), "true");
    EXPECT_EQ(luaGlobal("children"), "child");
}

} // namespace
