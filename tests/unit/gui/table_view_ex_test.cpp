#include "Classes/GUI/TableViewEx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GUI/TableViewExLayer.h"
#include "engine/ui/TableViewCell.h"
#include "tests/unit/gui/LuaTableTesting.h"

namespace {

using eng::Size;
using eng::TableViewCell;
using eng::Vec2;
using mobrel::test::nodesOf;
using Direction = eng::ScrollView::Direction;
using Calls = std::vector<std::string>;

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 320;

class TableViewExTest : public mobrel::test::TableLayerTest {
protected:
    TableViewExTest() : TableLayerTest(kFrameWidth, kFrameHeight) {}
    // Ten 100-point cells across (or down) a 300-point view.
    TableViewExLayer* tenCells(Direction direction, bool adjust) {
        Size cell = direction == Direction::kHorizontal ? Size{100, 60} : Size{60, 100};
        Size view = direction == Direction::kHorizontal ? Size{300, 60} : Size{60, 300};
        return show(TableViewExLayer::create(nodesOf(std::vector<Size>(10, cell)), direction, view,
                                             0, adjust));
    }
    void settle() {
        for (int i = 0; i < 20; ++i)
            frame.step();
    }
};

// The first cell made in a fresh table with the adjust flag becomes the
// selected one, centred at once as far as the limits let it; later cells
// leave the selection alone.
TEST_F(TableViewExTest, FirstCellIsSelectedAndCentred) {
    TableViewExLayer* layer = tenCells(Direction::kHorizontal, true);
    TableViewEx* table = layer->getTableView();
    ASSERT_NE(table->getSelectedCell(), nullptr);
    EXPECT_EQ(table->getSelectedCell()->getIdx(), 0u);
    EXPECT_FALSE(table->isAnimating());
    EXPECT_EQ(table->getContentOffset().x, 60) << "centring wants 100; the limit is 60";
    TableViewCell* selected = table->getSelectedCell();
    table->setContentOffset({-500, 0});
    EXPECT_EQ(table->getSelectedCell(), selected) << "though recycled and reused since";

    TableViewExLayer* still = tenCells(Direction::kHorizontal, false);
    EXPECT_EQ(still->getTableView()->getSelectedCell(), nullptr);
}

struct SnapCase {
    const char* name;
    Direction direction;
    // The finger's path along the axis (the other coordinate stays).
    std::vector<float> path;
    size_t selected;
    float offset;
};

// Releasing a drag with cell k nearest the view's centre snaps k's centre
// to the centre (150), unless that passes the limits: the last cell stops
// at the minimum inset, 60 past the content's end. A vertical list is
// top-down: cell 3 spans 600 to 700 of its 1000 points.
TEST_F(TableViewExTest, ReleaseSnapsTheCellToTheCentre) {
    const SnapCase cases[] = {
        {"horizontal cell 4", Direction::kHorizontal, {290, 200, 100, -68, -70}, 4, -300},
        {"horizontal cell 8", Direction::kHorizontal, {290, 0, -300, -500, -502}, 8, -700},
        {"horizontal last cell", Direction::kHorizontal, {290, 0, -300, -600, -602}, 9, -760},
        {"vertical cell 3", Direction::kVertical, {10, 100, 200, 308, 310}, 3, -500},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableViewExLayer* layer = tenCells(c.direction, true);
        TableViewEx* table = layer->getTableView();
        bool horizontal = c.direction == Direction::kHorizontal;
        std::vector<Vec2> path;
        for (float along : c.path)
            path.push_back(horizontal ? Vec2{along, 30} : Vec2{30, along});
        finger.drag(path);
        settle();
        ASSERT_NE(table->getSelectedCell(), nullptr);
        EXPECT_EQ(table->getSelectedCell()->getIdx(), c.selected);
        Vec2 offset = table->getContentOffset();
        EXPECT_EQ(horizontal ? offset.x : offset.y, c.offset);
        layer->removeFromParent();
    }
}

// Recycled cells show no index, and the cells in use stay in ascending
// order whatever order they were made in.
TEST_F(TableViewExTest, RecycledCellsAndOrder) {
    TableViewExLayer* layer = tenCells(Direction::kHorizontal, false);
    TableViewEx* table = layer->getTableView();
    table->setContentOffset({-450, 0});
    table->updateCellAtIndex(6);
    table->updateCellAtIndex(4);
    table->setContentOffset({-460, 0});
    EXPECT_EQ(mobrel::test::indicesOf(table->getCellsInUse()), mobrel::test::indexRange(4, 7));
    table->setContentOffset({-700, 0});
    table->setContentOffset({-710, 0}); // at the end: cell 6 leaves, none comes
    TableViewCell* free = table->dequeueCell();
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->getIdx(), TableViewCell::kInvalidIndex);
}

// Array mode: an index past the nodes takes the last node's size; the
// total is the nodes' sum along the axis.
TEST_F(TableViewExTest, ArrayModeSizes) {
    TableViewExLayer* layer = show(TableViewExLayer::create(
        nodesOf({{100, 40}, {120, 50}, {90, 30}}), Direction::kHorizontal, {300, 60}, 0, false));
    TableViewEx* table = layer->getTableView();
    EXPECT_EQ(layer->cellSizeForTable(table, 7), (Size{90, 30}));
    EXPECT_EQ(layer->cellSizeForTable(table, 1), (Size{120, 50}));
    EXPECT_EQ(layer->totalSizeForTable(table), (Size{310, 50}));
    EXPECT_EQ(layer->maxCellSizeForTable(table), (Size{120, 50}));
    EXPECT_EQ(table->cellAtIndex(2)->getPositionX(), 220);
    EXPECT_EQ(table->cellAtIndex(2)->getTag(), TableViewExLayer::kArrayCellTag);
}

// Script cells of the cell size; the create functions resolve indices, the
// regist functions take handler ids as they are; the select event reaches
// the script with the new and the old cell.
TEST_F(TableViewExTest, ScriptCellsAndEvents) {
    int fill = lua.functionIndex("function(cell, idx) note('fill ' .. idx) end");
    int events = lua.functionIndex(
        "function(e) note(e.name .. ' ' .. e.idx .. ' ' .. tostring(e.oldidx)) end");
    TableViewExLayer* layer = show(TableViewExLayer::createEx2(fill, 8, Direction::kHorizontal,
                                                               {300, 60}, events, Size{100, 60}));
    TableViewEx* table = layer->getTableView();
    EXPECT_EQ(layer->totalSizeForTable(table), (Size{800, 60}));
    EXPECT_EQ(table->cellAtIndex(1)->getContentSize(), (Size{100, 60}));
    Calls calls = lua.calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "select 0 nil"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "fill 2"), calls.end());

    layer->registScriptHandler(lua.handlerOf("function(e) note('new ' .. e.idx) end"));
    eng::Rect target(0, 0, 50, 60);
    layer->registScriptEvent(&target, lua.handlerOf("function(idx) note('tap ' .. idx) end"));
    layer->setSelectCell(2, false);
    // Cell 2 is centred: the content at -100; the view's 120 is cell 2's 20.
    finger.down(120, 30);
    finger.up(120, 30);
    EXPECT_EQ(lua.calls(), (Calls{"new 2", "fill 3", "tap 2"}));
}

} // namespace
