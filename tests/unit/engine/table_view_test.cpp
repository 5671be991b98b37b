#include "engine/ui/TableView.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"

namespace {

using eng::Size;
using eng::TableView;
using eng::TableViewCell;
using eng::Vec2;
using FillOrder = eng::TableView::VerticalFillOrder;
using Direction = eng::ScrollView::Direction;

Vec2 vec(float x, float y) { return {x, y}; }

// A list of items, each a cell size and an id the cell shows as its tag.
class ListSource : public eng::TableViewDataSource {
public:
    ListSource(size_t count, Size size) {
        for (size_t i = 0; i < count; ++i)
            items.push_back({size, nextId++});
    }
    Size tableCellSizeForIndex(TableView*, size_t idx) override { return items[idx].size; }
    TableViewCell* tableCellAtIndex(TableView* table, size_t idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        cell->setTag(items[idx].id);
        cell->setContentSize(items[idx].size);
        return cell;
    }
    size_t numberOfCellsInTableView(TableView*) override { return items.size(); }

    int idAt(size_t idx) const { return items[idx].id; }
    void insert(size_t idx, Size size) {
        items.insert(items.begin() + static_cast<long>(idx), {size, nextId++});
    }
    void erase(size_t idx) { items.erase(items.begin() + static_cast<long>(idx)); }

    struct Item {
        Size size;
        int id;
    };
    std::vector<Item> items;
    int nextId = 100;
    int made = 0;
};

// Writes down what the table tells, one line per event.
class RecordingDelegate : public eng::TableViewDelegate {
public:
    void tableCellTouched(TableView*, TableViewCell* cell, Vec2* point) override {
        events.push_back("touched " + std::to_string(cell->getIdx()));
        points.push_back(*point);
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
        recycled.push_back(cell->getIdx());
    }

    std::vector<std::string> events;
    std::vector<Vec2> points;
    std::vector<size_t> recycled;
};

// Tables of 40x100 points at the scene's origin.
class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
    }
    void TearDown() override {
        eng::LuaEngine::destroyInstance(); // the script test's state, if it opened one
        eng::AutoreleasePool::getInstance()->clear();
    }

    TableView* makeTable(ListSource* source, FillOrder order = FillOrder::kTopDown,
                         Direction direction = Direction::kVertical) {
        TableView* table = keep(TableView::create(source, {40, 100}));
        table->setDelegate(&delegate);
        table->setDirection(direction);
        table->setVerticalFillOrder(order);
        table->reloadData();
        scene->addChild(table);
        return table;
    }

    static std::vector<size_t> shownIndices(const TableView* table) {
        std::vector<size_t> indices;
        for (const TableViewCell* cell : table->getCellsInUse())
            indices.push_back(cell->getIdx());
        return indices;
    }

    static std::vector<size_t> range(size_t first, size_t last) {
        std::vector<size_t> indices;
        for (size_t i = first; i <= last; ++i)
            indices.push_back(i);
        return indices;
    }

    // Every cell shown sits at its index's offset, shows that index's item,
    // and is a child of the container.
    static void expectConsistent(const TableView* table, const ListSource& source) {
        for (const TableViewCell* cell : table->getCellsInUse()) {
            EXPECT_EQ(cell->getPosition(), table->offsetFromIndex(cell->getIdx()));
            EXPECT_EQ(cell->getTag(), source.idAt(cell->getIdx())) << "index " << cell->getIdx();
            EXPECT_EQ(cell->getParent(), table->getContainer());
        }
    }

    mobrel::test::GLFrame frame{64, 128};
    mobrel::test::KeptRefs keep;
    eng::Scene* scene = nullptr;
    RecordingDelegate delegate;
};

// Only the cells in view exist; scrolling recycles the ones that leave and
// the data source reuses them for the ones that come.
TEST_F(TableViewTest, CellsExistOnlyForTheVisibleRangeAndAreRecycled) {
    ListSource source(100, {40, 20});
    TableView* table = makeTable(&source);
    EXPECT_EQ(shownIndices(table), range(0, 4));
    EXPECT_EQ(source.made, 5);

    delegate.recycled.clear();
    table->setContentOffset(table->getContentOffset() + vec(0, 30));
    EXPECT_EQ(shownIndices(table), range(1, 6));
    EXPECT_EQ(delegate.recycled, std::vector<size_t>{0});
    EXPECT_EQ(source.made, 6);
    expectConsistent(table, source);

    table->setContentOffset(table->maxContainerOffset());
    EXPECT_EQ(shownIndices(table), range(95, 99));
    EXPECT_EQ(source.made, 6);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 5u);
    expectConsistent(table, source);
}

struct FillCase {
    FillOrder order;
    float firstCellY;
    size_t firstShown;
};

// Top-down puts index 0 at the top of the content, bottom-up at its bottom;
// either way a new table shows the top of its content.
TEST_F(TableViewTest, FillOrders) {
    const FillCase cases[] = {
        {FillOrder::kTopDown, 2000 - 20, 0},
        {FillOrder::kBottomUp, 0, 95},
    };
    for (const FillCase& c : cases) {
        ListSource source(100, {40, 20});
        TableView* table = makeTable(&source, c.order);
        EXPECT_EQ(table->offsetFromIndex(0), vec(0, c.firstCellY));
        EXPECT_EQ(shownIndices(table), range(c.firstShown, c.firstShown + 4));
        expectConsistent(table, source);
        table->removeFromParent();
    }
}

// Switching the fill order of a table that shows cells lays it out again.
TEST_F(TableViewTest, ChangingTheFillOrderReloads) {
    ListSource source(10, {40, 20});
    TableView* table = makeTable(&source, FillOrder::kTopDown);
    table->setVerticalFillOrder(FillOrder::kBottomUp);
    EXPECT_EQ(table->offsetFromIndex(0), vec(0, 0));
    EXPECT_EQ(shownIndices(table), range(5, 9));
    expectConsistent(table, source);
}

// Positions from the prefix sums are those of a plain running sum, and a
// point maps back to the cell that holds it (a boundary to the later cell).
TEST_F(TableViewTest, CellsOfVaryingSizes) {
    const Direction directions[] = {Direction::kVertical, Direction::kHorizontal};
    for (Direction direction : directions) {
        ListSource source(0, {});
        for (int i = 0; i < 50; ++i) {
            float length = static_cast<float>(5 + (i * 7) % 23);
            source.insert(source.items.size(), {length, length});
        }
        TableView* table = makeTable(&source, FillOrder::kBottomUp, direction);
        bool horizontal = direction == Direction::kHorizontal;
        float sum = 0;
        for (size_t i = 0; i < source.items.size(); ++i) {
            Vec2 expected = horizontal ? vec(sum, 0) : vec(0, sum);
            EXPECT_EQ(table->offsetFromIndex(i), expected) << "index " << i;
            EXPECT_EQ(table->indexFromOffset(expected), i);
            EXPECT_EQ(table->indexFromOffset(expected + vec(0.5f, 0.5f)), i);
            sum += source.items[i].size.width;
        }
        Size content = table->getContainerSize();
        EXPECT_EQ(horizontal ? content.width : content.height, sum);
        EXPECT_EQ(table->indexFromOffset(vec(-5, -5)), 0u);
        EXPECT_EQ(table->indexFromOffset(vec(sum + 5, sum + 5)), 49u);
        expectConsistent(table, source);
        table->removeFromParent();
    }
}

// Insert and remove renumber the cells shown and keep each on its item.
TEST_F(TableViewTest, IndicesAfterInsertAndRemove) {
    ListSource source(20, {40, 20});
    TableView* table = makeTable(&source);
    int shownAt2 = table->cellAtIndex(2)->getTag();

    source.insert(2, {40, 20});
    table->insertCellAtIndex(2);
    EXPECT_EQ(shownIndices(table), range(0, 4));
    EXPECT_EQ(table->cellAtIndex(2)->getTag(), source.idAt(2));
    EXPECT_EQ(table->cellAtIndex(3)->getTag(), shownAt2);
    expectConsistent(table, source);

    delegate.recycled.clear();
    int shownAt3 = table->cellAtIndex(3)->getTag();
    source.erase(1);
    table->removeCellAtIndex(1);
    EXPECT_EQ(delegate.recycled.front(), 1u);
    EXPECT_EQ(shownIndices(table), range(0, 4));
    EXPECT_EQ(table->cellAtIndex(2)->getTag(), shownAt3);
    expectConsistent(table, source);

    // Past the new count (insert) or the old one (remove): ignored.
    table->insertCellAtIndex(source.items.size());
    table->removeCellAtIndex(source.items.size() + 1);
    table->updateCellAtIndex(TableViewCell::kInvalidIndex);
    EXPECT_EQ(shownIndices(table), range(0, 4));
}

// A cell that grows in an insert pushes the later ones along.
TEST_F(TableViewTest, InsertOfALargerCellMovesTheOthers) {
    ListSource source(3, {40, 20});
    TableView* table = makeTable(&source, FillOrder::kBottomUp);
    source.insert(0, {40, 50});
    table->insertCellAtIndex(0);
    EXPECT_EQ(table->getContainerSize().height, 110);
    EXPECT_EQ(table->offsetFromIndex(1), vec(0, 50));
    expectConsistent(table, source);
}

// The last cell of the list can be removed.
TEST_F(TableViewTest, RemovesTheLastCell) {
    ListSource source(3, {40, 20});
    TableView* table = makeTable(&source);
    source.erase(2);
    table->removeCellAtIndex(2);
    EXPECT_EQ(shownIndices(table), range(0, 1));
    EXPECT_EQ(table->getFreeCellCount(), 1u);
}

// A tap reports the cell and the point inside it, after highlighting it;
// a drag only unhighlights.
TEST_F(TableViewTest, TapReportsTheCellAndThePointInIt) {
    ListSource source(100, {40, 20});
    TableView* table = makeTable(&source);
    // Cell 0 fills the view's top 20 points.
    ASSERT_TRUE(table->touchBeganAt(1, {13, 87}));
    table->touchEndedAt(1, {13, 87});
    EXPECT_EQ(delegate.events,
              (std::vector<std::string>{"highlight 0", "unhighlight 0", "touched 0"}));
    EXPECT_EQ(delegate.points, std::vector<Vec2>{vec(13, 7)});

    table->setContentOffset(table->getContentOffset() + vec(0, 30));
    delegate.events.clear();
    delegate.points.clear();
    ASSERT_TRUE(table->touchBeganAt(1, {5, 95}));
    table->touchEndedAt(1, {5, 95});
    EXPECT_EQ(delegate.events.back(), "touched 1");
    EXPECT_EQ(delegate.points, std::vector<Vec2>{vec(5, 5)});

    delegate.events.clear();
    ASSERT_TRUE(table->touchBeganAt(1, {5, 50}));
    table->touchMovedAt(1, {5, 70});
    table->touchEndedAt(1, {5, 70});
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"highlight 4", "unhighlight 4"}));
}

// The tap's point is the cell's own, not a remainder of the container point:
// with cells of differing sizes the two part.
TEST_F(TableViewTest, TapPointInCellsOfDifferingSizes) {
    ListSource source(0, {});
    source.insert(0, {40, 30});
    source.insert(1, {40, 45});
    source.insert(2, {40, 50});
    TableView* table = makeTable(&source, FillOrder::kBottomUp);
    table->setContentOffset({0, 0});
    ASSERT_TRUE(table->touchBeganAt(1, {7, 40}));
    table->touchEndedAt(1, {7, 40});
    ASSERT_EQ(delegate.events.back(), "touched 1");
    EXPECT_EQ(delegate.points.back(), vec(7, 10));
}

// An empty data source gives an empty table that takes touches in stride.
TEST_F(TableViewTest, EmptyDataSource) {
    ListSource source(0, {40, 20});
    TableView* table = makeTable(&source);
    EXPECT_TRUE(table->getCellsInUse().empty());
    EXPECT_EQ(table->getContainerSize().height, 0);
    EXPECT_EQ(table->indexFromOffset({0, 0}), TableViewCell::kInvalidIndex);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    table->updateCellAtIndex(0);
    table->insertCellAtIndex(0);
    table->removeCellAtIndex(0);
    table->reloadData();
    EXPECT_TRUE(table->getCellsInUse().empty());
    ASSERT_TRUE(table->touchBeganAt(1, {10, 50}));
    table->touchEndedAt(1, {10, 50});
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_EQ(source.made, 0);
}

// A dequeued cell leaves the free list, and a reload recycles every cell.
TEST_F(TableViewTest, ReloadRecyclesAndDequeueTakes) {
    ListSource source(10, {40, 20});
    TableView* table = makeTable(&source);
    int made = source.made;
    table->reloadData();
    EXPECT_EQ(source.made, made);
    EXPECT_EQ(table->getFreeCellCount(), 0u);
    source.items.resize(2);
    table->reloadData();
    EXPECT_EQ(shownIndices(table), range(0, 1));
    ASSERT_EQ(table->getFreeCellCount(), 3u);
    TableViewCell* cell = keep(table->dequeueCell());
    EXPECT_EQ(cell->getIdx(), TableViewCell::kInvalidIndex);
    EXPECT_EQ(cell->getParent(), nullptr);
    EXPECT_EQ(table->getFreeCellCount(), 2u);
}

// eng.TableView and eng.TableViewCell as a script reaches a table that a
// widget made: cells by index, renumbering, reuse on scroll, the scroll
// view's part.
TEST_F(TableViewTest, ScriptsReachTheTable) {
    ListSource source(20, {40, 20});
    TableView* table = makeTable(&source);
    table->setName("list");
    frame.step(); // the scene runs from the first frame
    eng::openEngineScriptLibraries();
    lua_State* L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    source.insert(0, {40, 20});
    const char* script = R"(
        local list = eng.Director.getRunningScene():getChildByName("list")
        list:insertCellAtIndex(0)
        local first = list:cellAtIndex(0):getTag()
        local moved = list:cellAtIndex(1):getIdx()
        list:setContentOffset({x = 0, y = list:getContentOffset().y + 40})
        local reused = list:dequeueCell() == nil
        local cell = eng.TableViewCell:create()
        cell:setIdx(7)
        local seven = cell:getIdx()
        cell:reset()
        return first == 120 and moved == 1 and list:cellAtIndex(0) == nil
            and reused and seven == 7 and list:getVerticalFillOrder() == 0
            and list:getDirection() == 1 and list:isDragScrollEnabled()
    )";
    ASSERT_EQ(luaL_dostring(L, script), 0) << lua_tostring(L, -1);
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_settop(L, 0);
    EXPECT_EQ(shownIndices(table), range(2, 6));
}

} // namespace
