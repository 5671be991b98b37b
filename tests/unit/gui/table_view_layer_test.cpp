#include "Classes/GUI/TableViewLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/LuaValue.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "tests/support/EngineLogLines.h"
#include "tests/unit/gui/LuaTableTesting.h"

namespace {

using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;
using mobrel::test::LuaTables;
using mobrel::test::nodesOf;
using Direction = eng::ScrollView::Direction;
using Calls = std::vector<std::string>;

constexpr int kFrameSize = 200;

class TableViewLayerTest : public mobrel::test::TableLayerTest {
protected:
    TableViewLayerTest() : TableLayerTest(kFrameSize, kFrameSize) {}
};

// 60-point cells in a 480-point view drag when there are more than 8; the
// count set later switches dragging along the table's axis.
TEST_F(TableViewLayerTest, DraggingFollowsTheLength) {
    struct LengthCase {
        size_t cells;
        bool drags;
    };
    for (LengthCase c : {LengthCase{10, true}, LengthCase{8, false}}) {
        TableViewLayer* layer = show(TableViewLayer::create(
            nodesOf(c.cells, {100, 60}), Direction::kVertical, {100, 480}, {100, 60}));
        EXPECT_EQ(layer->getTableView()->isDragScrollEnabled(), c.drags) << c.cells;
        EXPECT_EQ(TableViewLayer::getTableview(layer), layer->getTableView());
        layer->removeFromParent();
    }
    TableViewLayer* across = show(TableViewLayer::create(
        nodesOf(12, {60, 100}), Direction::kHorizontal, {480, 100}, {60, 100}));
    TableView* table = across->getTableView();
    across->setNumberOfCell(8);
    EXPECT_FALSE(table->isDragScrollEnabled());
    across->setNumberOfCell(9);
    EXPECT_TRUE(table->isDragScrollEnabled());
    EXPECT_EQ(TableViewLayer::getTableview(nullptr), nullptr);
}

// Array mode: the node goes into the cell as it is, the cell gets neither a
// tag nor a content size; a missing node is reported and its cell empty.
TEST_F(TableViewLayerTest, ArrayCells) {
    TableViewLayer* layer = show(
        TableViewLayer::create(nodesOf(3, {100, 40}), Direction::kVertical, {100, 120}, {100, 40}));
    TableView* table = layer->getTableView();
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(first->getTag(), -1);
    EXPECT_EQ(first->getContentSize(), (Size{0, 0}));
    EXPECT_EQ(first->getPositionY(), 80) << "top-down";
    layer->setNumberOfCell(4);
    std::string log = mobrel_test::logOf([&] {
        table->reloadData();
        table->setContentOffset(table->maxContainerOffset()); // the end of a top-down list
    });
    EXPECT_NE(log.find("Table view index is out of range"), std::string::npos) << log;
}

// Script cells: the cell function fills each cell with its index; a tap in
// a target runs its handler with the cell's index; the handlers are taken
// as the ids they are.
TEST_F(TableViewLayerTest, ScriptCellsAndTaps) {
    int fill = lua.functionIndex("function(cell, idx) note('fill ' .. idx) return 7 end");
    TableViewLayer* layer =
        show(TableViewLayer::createEx(fill, Direction::kHorizontal, {200, 60}, {50, 60}, 20));
    // The engine's table starts vertical and bottom-up (the top cell in
    // view), and is filled again once it is horizontal.
    EXPECT_EQ(lua.calls(), (Calls{"fill 19", "fill 0", "fill 1", "fill 2", "fill 3"}));
    eng::Rect target(10, 0, 20, 60);
    layer->registScriptEvent(&target, lua.handlerOf("function(idx) note('tap ' .. idx) end"));
    finger.down(120.5f, 30); // cell 2, 20.5 into it
    finger.up(120.5f, 30);
    finger.down(140, 30); // cell 2, 40 into it: outside the target
    finger.up(140, 30);
    EXPECT_EQ(lua.calls(), (Calls{"tap 2"}));
}

// The scrolled handler (type 0) runs with 0 after the slider moved; the
// zoomed one (type 1) with 1; handlers can be looked up and forgotten.
TEST_F(TableViewLayerTest, EventHandlers) {
    TableViewLayer* layer = show(TableViewLayer::create(
        nodesOf(10, {100, 40}), Direction::kVertical, {100, 120}, {100, 40}));
    TableView* table = layer->getTableView();
    eng::Node* track = eng::Node::create();
    track->setContentSize({6, 100});
    eng::Node* piece = eng::Node::create();
    piece->setContentSize({6, 20});
    track->addChild(piece, 0, 3);
    layer->setSliderNode(track, 0);
    eng::LuaValue<eng::Node*>::push(LuaTables::L(), piece);
    lua_setglobal(LuaTables::L(), "piece");
    int scrolled = lua.handlerOf("function(t) note(t .. ' at ' .. piece:getPositionY()) end");
    int zoomed = lua.handlerOf("function(t) note('zoom ' .. t) end");
    layer->registerEventScriptHandler(scrolled, TableViewLayer::kScrolled);
    layer->registerEventScriptHandler(zoomed, TableViewLayer::kZoomed);
    EXPECT_EQ(layer->getScriptHandler(TableViewLayer::kScrolled), scrolled);
    EXPECT_EQ(layer->getScriptHandler(5), 0);
    table->setContentOffset(table->maxContainerOffset());
    table->setMaxScale(2);
    table->setZoomScale(1.5f);
    Calls calls = lua.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "0 at 10") << "the end of the list: the piece at the bottom";
    EXPECT_EQ(calls[1], "zoom 1");
    layer->unregisterEventScriptHandler(TableViewLayer::kZoomed);
    EXPECT_EQ(layer->getScriptHandler(TableViewLayer::kZoomed), 0);
    layer->unregisterAllScriptHandler();
    table->setContentOffset({0, -100});
    EXPECT_TRUE(lua.calls().empty());
}

} // namespace
