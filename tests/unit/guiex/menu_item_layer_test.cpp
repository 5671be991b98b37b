/*
 * Checks a menu item that wears a layer as its face. The item takes the layer in as its child and
 * copies its size, so touches sent through a menu hit the layer's area. The touch test puts the
 * menu on the scene and steps a frame before its first touch, while the other tests call the item
 * directly or from Lua.
 */
#include "Classes/guiEX/MenuItemLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/ui/Menu.h"
#include "tests/unit/guiex/WidgetTesting.h"

namespace {

class MenuItemLayerTest : public mobrel_test::WidgetFrameTest {
protected:
    eng::Layer* sizedLayer(float width, float height) {
        eng::Layer* layer = eng::Layer::create();
        layer->setContentSize({width, height});
        return layer;
    }
};

TEST_F(MenuItemLayerTest, ALayerItemIsSelectedAndActivatedByAFinger) {
    eng::Layer* layer = sizedLayer(30, 20);
    MenuItemLayer* item = MenuItemLayer::create(layer);
    EXPECT_EQ(item->getTargetLayer(), layer);
    EXPECT_EQ(layer->getParent(), item);
    EXPECT_EQ(item->getContentSize(), (eng::Size{30, 20}));
    int activations = 0;
    item->setCallback([&](eng::MenuItem* sender) {
        EXPECT_EQ(sender, item);
        ++activations;
    });
    eng::Menu* menu = eng::Menu::create({item});
    menu->setPosition(0, 0);
    item->setPosition(50, 50); // 35..65 x 40..60
    m_scene->addChild(menu);
    m_frame.step();

    // (60, 45) lies inside 35..65 x 40..60. Moving out to (90, 90) drops the selection without
    // ending the touch, so coming back to (40, 55) and lifting there still activates the item
    // once.
    touch('b', 60, 45);
    EXPECT_TRUE(item->isSelected());
    touch('m', 90, 90);
    EXPECT_FALSE(item->isSelected());
    touch('m', 40, 55);
    touch('e', 40, 55);
    EXPECT_EQ(activations, 1);
    tap(10, 10);
    EXPECT_EQ(activations, 1) << "beside the layer";

    item->setEnabled(false);
    // Called on the item itself, so the refusal has to come from the item and not from the menu
    // passing over it.
    item->selected();
    EXPECT_FALSE(item->isSelected()) << "a disabled item is not selected";
    tap(50, 50);
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuItemLayerTest, ANewTargetReplacesTheOldOne) {
    eng::Layer* first = sizedLayer(30, 20);
    MenuItemLayer* item = MenuItemLayer::create(first);
    // The item may be the layer's last holder. This reference keeps the layer usable after the
    // item lets it go, until the release at the end.
    first->retain();
    eng::Layer* second = sizedLayer(10, 40);
    item->setTargetLayer(second);
    EXPECT_EQ(first->getParent(), nullptr) << "the previous layer leaves";
    EXPECT_EQ(item->getContentSize(), (eng::Size{10, 40}));
    EXPECT_EQ(second->getAnchorPoint(), (eng::Vec2{0, 0}));
    item->setTargetLayer(nullptr);
    EXPECT_EQ(item->getContentSize(), (eng::Size{10, 40})) << "no layer leaves the size";
    EXPECT_EQ(item->getChildrenCount(), 0u);

    // A layer shown elsewhere is refused and the item keeps what it had.
    m_scene->addChild(first);
    // The layer already has the scene as its parent, so it is not taken over. The target was null
    // before the call and stays null.
    item->setTargetLayer(first);
    EXPECT_EQ(first->getParent(), m_scene);
    EXPECT_EQ(item->getTargetLayer(), nullptr);
    first->release();
}

TEST_F(MenuItemLayerTest, ColourAndOpacityAreOnlyStored) {
    MenuItemLayer* item = MenuItemLayer::create(sizedLayer(10, 10));
    EXPECT_EQ(item->getOpacity(), 0);
    EXPECT_EQ(item->getColor(), eng::Color3B::WHITE);
    item->setOpacity(99);
    item->setColor({1, 2, 3});
    // Unlike colour and opacity, this flag is not kept: it reads back false after being set to
    // true.
    item->setOpacityModifyRGB(true);
    EXPECT_EQ(item->getOpacity(), 99);
    EXPECT_EQ(item->getColor(), (eng::Color3B{1, 2, 3}));
    EXPECT_FALSE(item->isOpacityModifyRGB());
    EXPECT_EQ(item->getTargetLayer()->getOpacity(), 255) << "the layer keeps its own";
}

TEST_F(MenuItemLayerTest, ScriptsMakeLayerItems) {
    openScripts();
    // Results go into Lua globals, which are read back as text, hence "12x34" and "7" below.
    runLua(R"(
        local layer = eng.Layer:create()
        layer:setContentSize({width = 12, height = 34})
        local item = MenuItemLayer:create(layer)
        size = item:getContentSize().width .. 'x' .. item:getContentSize().height
        item:setOpacity(7)
        opacity = item:getOpacity()
        target = tostring(item:getTargetLayer() == layer)
    )");
    EXPECT_EQ(luaGlobal("size"), "12x34");
    EXPECT_EQ(luaGlobal("opacity"), "7");
    EXPECT_EQ(luaGlobal("target"), "true");
}

} // namespace
