#include "Classes/GUI/TableViewNLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GUI/TableViewN.h"
#include "engine/ui/TableViewCell.h"
#include "tests/support/EngineLogLines.h"
#include "tests/unit/gui/LuaTableTesting.h"

namespace {

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;
using mobrel::test::LuaTables;
using mobrel::test::nodesOf;
using Direction = eng::ScrollView::Direction;
using Calls = std::vector<std::string>;

constexpr int kFrameWidth = 200;
constexpr int kFrameHeight = 160;

class TableViewNLayerTest : public mobrel::test::TableLayerTest {
protected:
    TableViewNLayerTest() : TableLayerTest(kFrameWidth, kFrameHeight) {}

    // The script-cell layer the way scripts build one: 80-point cells, 120
    // when selected, filled by a function that notes each fill.
    TableViewNLayer* scriptLayer(int count, Direction direction, Size view) {
        TableViewNLayer* layer = TableViewNLayer::create();
        layer->setCellSize({80, 80}, {120, 120});
        layer->registScriptCellCreateHandler(lua.functionIndex(
            "function(cell, idx) note('fill ' .. idx .. ' ' .. tolua.type(cell)) end"));
        layer->setNumberOfCell(count);
        layer->registScriptHandler(lua.functionIndex(R"(function(e)
            note(e.name .. ' ' .. tostring(e.idx) .. ' ' .. tostring(e.oldidx)
                .. ' ' .. tostring(e.cell ~= nil) .. ' ' .. tostring(e.oldCell ~= nil))
        end)"));
        layer->createTableView(direction, view);
        return show(layer);
    }
};

// Array mode: the total and largest sizes from the nodes; dragging stays on
// while the largest cell is smaller than the whole, and is off for one node.
TEST_F(TableViewNLayerTest, ArrayModeSizes) {
    struct SizeCase {
        size_t nodes;
        Size total;
        bool drags;
    };
    const SizeCase cases[] = {{5, {100, 200}, true}, {1, {100, 40}, false}};
    for (const SizeCase& c : cases) {
        std::vector<eng::Node*> nodes = nodesOf(c.nodes, {100, 40});
        TableViewNLayer* layer =
            show(TableViewNLayer::create(nodes, Direction::kVertical, {100, 100}, 0, false));
        TableViewN* table = layer->getTableView();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(TableViewNLayer::getTableview(layer), table);
        EXPECT_EQ(layer->getChildByTag(TableViewNLayer::kTableTag), table);
        EXPECT_EQ(layer->totalSizeForTable(table), c.total);
        EXPECT_EQ(layer->maxCellSizeForTable(table), (Size{100, 40}));
        EXPECT_EQ(table->isDragScrollEnabled(), c.drags);
        EXPECT_EQ(table->getVerticalFillOrder(), TableViewN::VerticalFillOrder::kTopDown);
        TableViewCell* first = table->cellAtIndex(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getTag(), TableViewNLayer::kArrayCellTag);
        EXPECT_EQ(first->getChildren().at(0), nodes[0]);
        EXPECT_EQ(first->getContentSize(), (Size{100, 40}));
        layer->removeFromParent();
    }
    EXPECT_EQ(TableViewNLayer::getTableview(nullptr), nullptr);
}

// Script-cell mode: the first cell counts at the selected size, the others
// at the normal one; cells are made at the selected size, filled by the
// script with the cell and its index, and scaled to the normal size.
TEST_F(TableViewNLayerTest, ScriptCells) {
    TableViewNLayer* layer = scriptLayer(4, Direction::kHorizontal, {200, 120});
    TableViewN* table = layer->getTableView();
    EXPECT_EQ(layer->totalSizeForTable(table), (Size{360, 120}));
    EXPECT_EQ(layer->maxCellSizeForTable(table), (Size{120, 120}));
    Calls calls = lua.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "fill 0 eng.TableViewCell");
    TableViewCell* second = table->cellAtIndex(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getContentSize(), (Size{120, 120}));
    EXPECT_EQ(second->getScaleX(), 80.0f / 120);
    EXPECT_EQ(layer->cellSizeForTable(table, 1), (Size{80, 80}));
    EXPECT_EQ(layer->cellSizeForTable(table, 3), (Size{80, 80})) << "not in use: normal";
    EXPECT_EQ(table->cellAtIndex(0)->getScaleX(), 1.0f) << "the selected cell";
}

// setNumberOfCell with the count it has changes nothing, not even the drag
// switch; another count sets it from the cell size and the view.
TEST_F(TableViewNLayerTest, SetNumberOfCell) {
    TableViewNLayer* layer = scriptLayer(4, Direction::kHorizontal, {200, 120});
    TableViewN* table = layer->getTableView();
    table->setDragScrollEnabled(false);
    layer->setNumberOfCell(4);
    EXPECT_FALSE(table->isDragScrollEnabled());
    layer->setNumberOfCell(2); // 2 x 120 > 200
    EXPECT_TRUE(table->isDragScrollEnabled());
    layer->setNumberOfCell(1);
    EXPECT_FALSE(table->isDragScrollEnabled());
    EXPECT_EQ(layer->numberOfCellsInTableView(table), 1u);
}

// A tap inside two overlapping targets runs only the one registered first,
// with the cell's index.
TEST_F(TableViewNLayerTest, TapTargets) {
    TableViewNLayer* layer = scriptLayer(4, Direction::kHorizontal, {200, 120});
    eng::Rect first(0, 0, 60, 60);
    eng::Rect second(0, 0, 120, 120);
    layer->registScriptEvent(&first, lua.functionIndex("function(i) note('first ' .. i) end"));
    layer->registScriptEvent(&second, lua.functionIndex("function(i) note('second ' .. i) end"));
    lua.calls();
    finger.down(30, 30); // inside both, in cell 0
    finger.up(30, 30);
    finger.down(190, 100); // cell 1 (from 120), at (70, 100): the second only
    finger.up(190, 100);
    EXPECT_EQ(lua.calls(), (Calls{"first 0", "second 1"}));
    Vec2 outside{130, 10};
    EXPECT_EQ(layer->getScriptEventHandle(&outside), 0);
    layer->clearAllScriptEvent();
    finger.down(30, 30);
    finger.up(30, 30);
    EXPECT_TRUE(lua.calls().empty());
}

// The select event carries oldCell and oldidx only when there was a cell
// selected before, and the movedin event its cell.
TEST_F(TableViewNLayerTest, SelectAndMovedInEvents) {
    TableViewNLayer* layer = scriptLayer(6, Direction::kHorizontal, {200, 120});
    Calls made = lua.calls();
    EXPECT_NE(std::find(made.begin(), made.end(), "select 0 nil true false"), made.end());
    layer->setSelectCell(1, false);
    Calls calls = lua.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "select 1 0 true true");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "movedin 1 nil true false"), calls.end());
}

// A drag released over a table whose event function removes the layer from
// the scene: the table ends its release and goes with the frame.
TEST_F(TableViewNLayerTest, EventFunctionRemovesTheLayer) {
    TableViewNLayer* layer = TableViewNLayer::create();
    layer->setCellSize({80, 80}, {120, 120});
    layer->registScriptCellCreateHandler(lua.functionIndex("function() end"));
    layer->setNumberOfCell(6);
    layer->createTableView(Direction::kHorizontal, {200, 120});
    scene->addChild(layer);
    frame.step();
    eng::Node* parent = scene;
    layer->registScriptHandler(
        lua.functionIndex("function(e) if e.name == 'select' then note('removing') "
                          "eng.Director.getRunningScene():removeAllChildren() end end"));
    finger.drag({{150, 60}, {120, 60}, {60, 60}});
    EXPECT_EQ(lua.calls(), (Calls{"removing"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    frame.step();
}

// What the cell function returns is ignored: the cell handed to it is shown.
TEST_F(TableViewNLayerTest, CellFunctionResultsAreIgnored) {
    for (const char* answer : {"nil", "5", "{}", "eng.Node:create()", "error('bad cell')"}) {
        SCOPED_TRACE(answer);
        TableViewNLayer* layer = TableViewNLayer::create();
        layer->setCellSize({80, 80}, {120, 120});
        layer->registScriptCellCreateHandler(
            lua.functionIndex(std::string("function() return ") + answer + " end"));
        layer->setNumberOfCell(3);
        mobrel_test::logOf([&] { layer->createTableView(Direction::kHorizontal, {200, 120}); });
        show(layer);
        TableViewN* table = layer->getTableView();
        ASSERT_NE(table->cellAtIndex(1), nullptr);
        EXPECT_EQ(table->cellAtIndex(1)->getContentSize(), (Size{120, 120}));
        layer->removeFromParent();
    }
}

// Script cells are reused as the list scrolls: a long drag makes no more
// cells than fit in the view, and every fill reaches the script.
TEST_F(TableViewNLayerTest, ScriptCellsAreReused) {
    lua.run("seen = {} count = 0");
    TableViewNLayer* layer = TableViewNLayer::create();
    layer->setCellSize({40, 40}, {60, 60});
    layer->registScriptCellCreateHandler(lua.functionIndex(
        "function(cell, idx) if not seen[cell] then seen[cell] = true count = count + 1 end "
        "note('fill') end"));
    layer->setNumberOfCell(200);
    layer->createTableView(Direction::kHorizontal, {200, 60});
    show(layer);
    TableViewN* table = layer->getTableView();
    for (int x = 0; x > -4000; x -= 37)
        table->setContentOffset({static_cast<float>(x), 0});
    lua_State* L = LuaTables::L();
    lua_getglobal(L, "count");
    int distinct = static_cast<int>(lua_tointeger(L, -1));
    lua_settop(L, 0);
    EXPECT_LE(distinct, 9);
    EXPECT_GT(lua.calls().size(), 90u);
    EXPECT_LE(table->getCellsInUse().size() + table->getFreeCellCount(),
              static_cast<size_t>(distinct));
}

// A missing node in array mode is reported and leaves its cell empty.
TEST_F(TableViewNLayerTest, MissingNodeIsReported) {
    TableViewNLayer* layer = show(
        TableViewNLayer::create(nodesOf(2, {100, 40}), Direction::kVertical, {100, 120}, 0, false));
    layer->setNumberOfCell(3);
    std::string log = mobrel_test::logOf([&] { layer->getTableView()->reloadData(); });
    EXPECT_NE(log.find("Table view index is out of range"), std::string::npos) << log;
    TableViewCell* third = layer->getTableView()->cellAtIndex(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->getChildrenCount(), 0u);
}

// Registering the event function it holds keeps it working.
TEST_F(TableViewNLayerTest, RegisteringTheSameFunctionAgain) {
    TableViewNLayer* layer = scriptLayer(6, Direction::kHorizontal, {200, 120});
    int index = lua.functionIndex("function(e) note(e.name) end");
    layer->registScriptHandler(index);
    layer->registScriptHandler(index);
    lua.calls();
    layer->setSelectCell(1, false);
    Calls calls = lua.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "select");
}

// The slider: a second one replaces the first; a null one is reported; on a
// vertical list the piece stays half its height inside the track at both
// ends; a list that does not drag hides it.
TEST_F(TableViewNLayerTest, Slider) {
    TableViewNLayer* layer = show(TableViewNLayer::create(
        nodesOf(10, {100, 40}), Direction::kVertical, {100, 120}, 0, false));
    layer->setCellSize({100, 40}, {100, 40});
    auto track = [](float height) {
        eng::Node* node = eng::Node::create();
        node->setContentSize({6, height});
        eng::Node* piece = eng::Node::create();
        piece->setContentSize({6, 20});
        node->addChild(piece, 0, 3);
        return node;
    };
    eng::Node* first = track(100);
    layer->setSliderNode(first, 4);
    eng::Node* second = track(100);
    layer->setSliderNode(second, 4);
    EXPECT_EQ(layer->getChildByTag(2), second);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getPosition(), (Vec2{100 - 6 - 4, 60}));
    EXPECT_EQ(second->getAnchorPoint(), (Vec2{0, 0.5f}));
    std::string log = mobrel_test::logOf([&] { layer->setSliderNode(nullptr, 0); });
    EXPECT_NE(log.find("TableViewLayer:slider is null"), std::string::npos);
    EXPECT_EQ(layer->getChildByTag(2), second);

    TableViewN* table = layer->getTableView();
    eng::Node* piece = second->getChildByTag(3);
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(piece->getPositionY(), 100 - 10) << "the start of the list: the top";
    table->setContentOffset(table->maxContainerOffset());
    EXPECT_EQ(piece->getPositionY(), 10) << "the end: the bottom";
    table->setContentOffset({0, -140});
    EXPECT_EQ(piece->getPositionY(), 100 - 140.0f * 100 / 280);

    TableViewNLayer* still = show(
        TableViewNLayer::create(nodesOf(1, {100, 40}), Direction::kVertical, {100, 120}, 0, false));
    eng::Node* hidden = track(100);
    still->setSliderNode(hidden, 0);
    EXPECT_FALSE(hidden->isVisible());
}

// A script that takes the table out of its layer: the layer still works on
// it (it holds the table) and lets it go when it goes itself.
TEST_F(TableViewNLayerTest, TableTakenOutOfItsLayer) {
    TableViewNLayer* layer = TableViewNLayer::create();
    layer->retain();
    layer->setCellSize({80, 80}, {120, 120});
    layer->setCellArray(nodesOf(6, {120, 120}));
    layer->createTableView(Direction::kHorizontal, {200, 120});
    layer->getTableView()->removeFromParent();
    eng::AutoreleasePool::getInstance()->clear();
    layer->setNumberOfCell(3);
    layer->setSelectCell(0, false);
    layer->resetCellArray(nodesOf(2, {120, 120}));
    EXPECT_EQ(layer->getTableView()->getCellsInUse().size(), 2u);
    layer->release();
}

} // namespace
