#include "Classes/GUI/TableViewN.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Classes/GUI/TableViewNLayer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"
#include "tests/unit/gui/TableTesting.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::TableViewCell;
using eng::Vec2;
using mobrel::test::Finger;
using mobrel::test::indexRange;
using mobrel::test::indicesOf;
using mobrel::test::MagnifyingSource;
using mobrel::test::RecordingNDelegate;
using Direction = eng::ScrollView::Direction;
using FillOrder = TableViewN::VerticalFillOrder;

constexpr int kFrameWidth = 240;
constexpr int kFrameHeight = 120;

struct TableSetup {
    Direction direction = Direction::kHorizontal;
    Size view{200, 60};
    bool adjust = false;
    FillOrder order = FillOrder::kBottomUp;
};

class TableViewNTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
    }
    void TearDown() override { eng::AutoreleasePool::getInstance()->clear(); }

    // As the layer sets a table up: direction, delegate, adjust flag, select
    // index 0, fill order, reload; then it runs in the scene.
    TableViewN* makeTable(MagnifyingSource* source, const TableSetup& setup) {
        TableViewN* table = keep(TableViewN::create(source, setup.view));
        table->setDirection(setup.direction);
        table->setDelegate(&delegate);
        table->setAdjustCellPosition(setup.adjust);
        table->setSelectIndex(0);
        table->setVerticalFillOrder(setup.order);
        table->reloadData();
        scene->addChild(table);
        frame.step(); // drawn, so the director's touches find it
        return table;
    }

    int count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : delegate.events)
            n += e == event;
        return n;
    }

    mobrel::test::GLFrame frame{kFrameWidth, kFrameHeight};
    mobrel::test::KeptRefs keep;
    eng::Scene* scene = nullptr;
    RecordingNDelegate delegate;
    Finger finger{1, kFrameHeight};
};

// An empty list: no cells, nothing on scroll, index 0 for any point, and
// the cell operations ignore index 0.
TEST_F(TableViewNTest, EmptyDataSource) {
    MagnifyingSource source(0, {50, 50}, {80, 80});
    TableViewN* table = makeTable(&source, {});
    table->setContentOffset({-30, 0});
    table->updateCellAtIndex(0);
    table->insertCellAtIndex(0);
    table->removeCellAtIndex(0);
    EXPECT_TRUE(table->getCellsInUse().empty());
    EXPECT_EQ(table->_indexFromOffset({30, 0}), 0u);
    EXPECT_EQ(table->indexFromOffsetUnflipped({30, 0}), -1);
    EXPECT_TRUE(delegate.events.empty());
    EXPECT_EQ(source.made, 0);
}

struct PointCase {
    float along;
    size_t idx;
};

// A point on the boundary of cells k and k+1 is k's; before the start 0,
// past the end the last; in both directions and both fill orders.
TEST_F(TableViewNTest, PointsMapToCells) {
    const PointCase cases[] = {{-5, 0},  {0, 0},   {25, 0},  {50, 0},  {50.01f, 1},
                               {100, 1}, {101, 2}, {499, 9}, {500, 9}, {800, 9}};
    const TableSetup setups[] = {
        {Direction::kHorizontal, {200, 60}, false, FillOrder::kBottomUp},
        {Direction::kVertical, {60, 100}, false, FillOrder::kBottomUp},
        {Direction::kVertical, {60, 100}, false, FillOrder::kTopDown},
    };
    for (const TableSetup& setup : setups) {
        MagnifyingSource source(10, {50, 50}, {50, 50});
        TableViewN* table = makeTable(&source, setup);
        float height = table->getContainerSize().height;
        for (const PointCase& c : cases) {
            Vec2 point =
                setup.direction == Direction::kHorizontal ? Vec2{c.along, 10} : Vec2{10, c.along};
            EXPECT_EQ(table->indexFromOffsetUnflipped(point), static_cast<long>(c.idx))
                << "along " << c.along;
            if (setup.order == FillOrder::kTopDown) point.y = height - point.y;
            EXPECT_EQ(table->_indexFromOffset(point), c.idx) << "along " << c.along;
        }
        // Offsets are the sums of the sizes before; top-down counts from the top.
        EXPECT_EQ(table->offsetFromIndexUnflipped(3).x + table->offsetFromIndexUnflipped(3).y, 150);
        float y3 = setup.order == FillOrder::kTopDown ? height - 200 : 150;
        if (setup.direction == Direction::kVertical) {
            EXPECT_EQ(table->_offsetFromIndex(3).y, y3);
        }
        table->removeFromParent();
    }
}

// Index 0 at the top of the content (top-down) or at its bottom (bottom-up);
// a new vertical table shows the top of its content. The view's edges are
// looked up as points: an edge on a boundary belongs to the earlier cell,
// so bottom-up shows the cell below the view's bottom edge too.
TEST_F(TableViewNTest, FillOrders) {
    struct FillCase {
        FillOrder order;
        float cell0Y;
        std::vector<size_t> shown;
    };
    const FillCase cases[] = {
        {FillOrder::kTopDown, 180, indexRange(0, 2)},
        {FillOrder::kBottomUp, 0, indexRange(6, 9)},
    };
    for (const FillCase& c : cases) {
        MagnifyingSource source(10, {60, 20}, {60, 20});
        TableViewN* table = makeTable(&source, {Direction::kVertical, {60, 60}, false, c.order});
        EXPECT_EQ(table->getContentOffset().y, -140);
        EXPECT_EQ(table->_offsetFromIndex(0).y, c.cell0Y);
        EXPECT_EQ(indicesOf(table->getCellsInUse()), c.shown);
        table->removeFromParent();
    }
}

struct FlickCase {
    const char* name;
    float rectX;
    size_t start;
    std::vector<float> path;
    size_t selected;
};

// A horizontal list of 50-point cells with a 10-point window at the start
// of the view: snapped to cell k, the window centre lies 20 points before
// the cell's centre, and a drag of 40 points to the left puts it 20 points
// after it. The release snaps to the next cell at 20 points and a last step
// of 3 or more to the left, the previous one at the mirror case.
TEST_F(TableViewNTest, FlickRule) {
    const FlickCase cases[] = {
        {"next", 0, 2, {150, 113, 110}, 3},
        {"next at 19.9 points", -0.1f, 2, {150, 113, 110}, 2},
        {"next after a step of 2.9", 0, 2, {150, 112.9f, 110}, 2},
        {"next from the last cell", 0, 7, {150, 113, 110}, 7},
        {"previous", 0, 2, {150, 144, 147, 150}, 1},
        {"previous at 19.9 points", 0.1f, 2, {150, 144, 147, 150}, 2},
        {"previous after a step of 2.9", 0, 2, {150, 144, 147.1f, 150}, 2},
        {"previous from cell 0", 0, 0, {150, 144, 147, 150}, 0},
    };
    for (const FlickCase& c : cases) {
        SCOPED_TRACE(c.name);
        MagnifyingSource source(8, {50, 50}, {50, 50});
        TableViewN* table = makeTable(&source, {Direction::kHorizontal, {200, 60}, true});
        // No select index: re-making its cell would select it and jump there.
        table->setSelectIndex(-1);
        table->setSelectedRect(Rect(c.rectX, 0, 10, 50));
        table->reloadData(); // the limits follow the window
        table->setContentOffset({-50.0f * static_cast<float>(c.start), 0});
        table->selecteCell(c.start, false);
        ASSERT_EQ(table->getContentOffset().x, -50.0f * static_cast<float>(c.start));
        std::vector<Vec2> path;
        for (float x : c.path)
            path.push_back({x, 30});
        finger.drag(path);
        ASSERT_NE(table->getSelectedCell(), nullptr);
        EXPECT_EQ(table->getSelectedCell()->getIdx(), c.selected);
        EXPECT_TRUE(table->isAnimating()) << "the snap replaces deceleration";
        EXPECT_FALSE(table->isDragging());
        EXPECT_FALSE(table->isTouchMoved());
        for (int i = 0; i < 20; ++i)
            frame.step();
        float snapped = std::max(-50.0f * static_cast<float>(c.selected), 10 + c.rectX - 400);
        EXPECT_EQ(table->getContentOffset().x, snapped);
        table->removeFromParent();
    }
}

// Without the adjust flag a release selects the cell under the window's
// centre and decelerates; with it, the cell is snapped into place.
TEST_F(TableViewNTest, ReleaseWithAndWithoutAdjusting) {
    for (bool adjust : {false, true}) {
        SCOPED_TRACE(adjust ? "adjusting" : "not adjusting");
        delegate.events.clear();
        MagnifyingSource source(8, {50, 50}, {50, 50});
        TableViewN* table = makeTable(&source, {Direction::kHorizontal, {200, 60}, adjust});
        finger.drag({{150, 30}, {130, 30}, {120, 30}});
        ASSERT_NE(table->getSelectedCell(), nullptr);
        EXPECT_EQ(table->getSelectedCell()->getIdx(), 1u);
        EXPECT_EQ(delegate.events.back(), adjust ? "selected 1 from 0" : "selected 1 from none");
        EXPECT_EQ(table->isAnimating(), adjust);
        frame.step();
        if (!adjust) {
            EXPECT_EQ(table->getContentOffset().x, -40) << "the last step goes on";
        }
        for (int i = 0; i < 20; ++i)
            frame.step();
        if (adjust) {
            EXPECT_EQ(table->getContentOffset().x, -50);
        }
        table->removeFromParent();
    }
}

// A cell that enters the selection at exactly its normal scale is reported
// once as it starts to grow, not again while it keeps growing; at the
// window's start it has the selected size.
TEST_F(TableViewNTest, MovedInFiresOnce) {
    MagnifyingSource source(8, {50, 50}, {80, 80});
    TableViewN* table = makeTable(&source, {Direction::kHorizontal, {200, 80}});
    EXPECT_EQ(delegate.events, std::vector<std::string>{"movedin 0"}) << "made normal, then grown";
    delegate.events.clear();
    EXPECT_EQ(table->cellAtIndex(1)->getScaleX(), 50.0f / 80);
    for (int x = 0; x >= -50; x -= 5)
        table->setContentOffset({static_cast<float>(x), 0});
    EXPECT_EQ(count("movedin 1"), 1);
    EXPECT_EQ(count("movedin 0"), 0) << "cell 0 only shrinks";
    EXPECT_EQ(table->cellAtIndex(1)->getScaleX(), 1.0f);
    EXPECT_EQ(table->cellAtIndex(0)->getScaleX(), 50.0f / 80);
    // Cell 1 at the start of the view pushes cell 2 to its far end.
    EXPECT_EQ(table->cellAtIndex(2)->getPositionX(), 50 + 80);
}

// selecteCell tells the delegate even about the cell already selected,
// setSelectedCell does not; without a delegate no cell stays selected.
TEST_F(TableViewNTest, SelectionNotifications) {
    MagnifyingSource source(8, {50, 50}, {50, 50});
    TableViewN* table = makeTable(&source, {});
    table->setSelectedCell(1, false);
    table->setSelectedCell(1, false);
    table->selecteCell(1, false);
    table->setSelectedCell(2, false);
    table->selecteCell(7, false); // no cell in use
    const std::vector<std::string> expected = {"selected 1 from none", "selected 1 from 1",
                                               "selected 2 from 1"};
    EXPECT_EQ(delegate.events, expected);
    table->setDelegate(nullptr);
    table->setSelectedCell(3, false);
    EXPECT_EQ(table->getSelectedCell(), nullptr);
}

// Re-making the cell of the select index with the adjust flag set selects
// it and puts it at the start of the view at once.
TEST_F(TableViewNTest, RecreatedSelectedCellJumpsToTheStart) {
    MagnifyingSource source(10, {50, 50}, {80, 80});
    TableViewN* table = makeTable(&source, {Direction::kHorizontal, {200, 80}, true});
    ASSERT_NE(table->getSelectedCell(), nullptr);
    EXPECT_EQ(table->getSelectedCell()->getIdx(), 0u);
    table->setSelectIndex(3);
    EXPECT_EQ(table->getSelectedRect().origin.x, 150);
    table->updateCellAtIndex(3);
    EXPECT_EQ(table->getSelectedCell(), table->cellAtIndex(3));
    EXPECT_EQ(delegate.events.back(), "selected 3 from 0");
    EXPECT_EQ(table->getContentOffset().x, -150);
    EXPECT_FALSE(table->isAnimating());
}

// Removing renumbers the cells in use above the index down by one,
// inserting renumbers it and those above up by one; both re-position them.
TEST_F(TableViewNTest, InsertAndRemoveRenumber) {
    MagnifyingSource source(10, {50, 50}, {50, 50});
    TableViewN* table = makeTable(&source, {});
    ASSERT_EQ(indicesOf(table->getCellsInUse()), indexRange(0, 3));
    TableViewCell* third = table->cellAtIndex(2);
    source.count = 9;
    table->removeCellAtIndex(1);
    EXPECT_EQ(indicesOf(table->getCellsInUse()), indexRange(0, 2));
    EXPECT_EQ(table->cellAtIndex(1), third);
    EXPECT_EQ(third->getPositionX(), 50);
    table->removeCellAtIndex(5); // no cell in use
    table->removeCellAtIndex(TableViewCell::kInvalidIndex);
    EXPECT_EQ(indicesOf(table->getCellsInUse()), indexRange(0, 2));

    source.count = 10;
    table->insertCellAtIndex(1);
    EXPECT_EQ(indicesOf(table->getCellsInUse()), indexRange(0, 3));
    EXPECT_EQ(table->cellAtIndex(2), third);
    for (TableViewCell* cell : table->getCellsInUse())
        EXPECT_EQ(cell->getPositionX(), 50.0f * static_cast<float>(cell->getIdx()));
    table->insertCellAtIndex(10); // past the list
    EXPECT_EQ(table->getCellsInUse().size(), 4u);
}

// A tap reports its cell and the whole-point remainder of the container
// point by the cell's size; across a cell less than a point wide, the whole
// points from the cell's corner.
TEST_F(TableViewNTest, TapReportsCellAndPoint) {
    MagnifyingSource source(8, {50, 50}, {50, 50});
    source.contents = {{50, 50}, {50, 50}, {0.5f, 50}};
    TableViewN* table = makeTable(&source, {});
    finger.down(130.7f, 30.2f);
    finger.up(130.7f, 30.2f);
    finger.down(100.5f, 20);
    finger.up(100.5f, 20);
    const std::vector<std::string> expected = {"touched 2", "touched 2"};
    ASSERT_EQ(delegate.events, expected);
    EXPECT_EQ(delegate.points[0], (Vec2{30, 30})) << "a cell of no whole width";
    source.contents.clear();
    table->reloadData();
    finger.down(130.7f, 30.2f);
    finger.up(130.7f, 30.2f);
    EXPECT_EQ(delegate.points.back(), (Vec2{30, 30}));
}

// Cells of zero content size keep their scale (no division by zero) and
// take no room.
TEST_F(TableViewNTest, ZeroSizeCells) {
    MagnifyingSource source(6, {50, 50}, {80, 80});
    source.contents = {{80, 80}, {0, 0}, {80, 80}};
    TableViewN* table = makeTable(&source, {Direction::kHorizontal, {200, 80}});
    for (int x = 0; x >= -40; x -= 10)
        table->setContentOffset({static_cast<float>(x), 0});
    TableViewCell* empty = table->cellAtIndex(1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getScaleX(), 1.0f);
    EXPECT_EQ(table->cellAtIndex(2)->getPositionX(), empty->getPositionX());
    for (TableViewCell* cell : table->getCellsInUse())
        EXPECT_TRUE(std::isfinite(cell->getScaleX()) && std::isfinite(cell->getPositionX()));
}

// A release whose window centre lies over no cell in use keeps the
// selection and decelerates like a plain scroll view.
TEST_F(TableViewNTest, WindowOverNoCellKeepsTheSelection) {
    MagnifyingSource source(40, {50, 50}, {50, 50});
    TableViewN* table = makeTable(&source, {Direction::kHorizontal, {200, 60}, true});
    TableViewCell* selected = table->getSelectedCell();
    ASSERT_NE(selected, nullptr);
    table->setSelectedRect(Rect(1000, 0, 50, 50)); // far past the view
    finger.drag({{150, 30}, {130, 30}, {120, 30}});
    EXPECT_EQ(table->getSelectedCell(), selected);
    EXPECT_FALSE(table->isAnimating());
    frame.step();
    EXPECT_EQ(table->getContentOffset().x, -40);
}

// A delegate that takes the table out of the scene while it is told of a
// selection or a tap: the table finishes its work and goes with the frame.
class RemovingDelegate : public RecordingNDelegate {
public:
    void tableCellSelected(TableViewN* table, TableViewCell* cell, TableViewCell* old) override {
        RecordingNDelegate::tableCellSelected(table, cell, old);
        table->removeFromParent();
    }
    void tableCellTouched(TableViewN* table, TableViewCell* cell, Vec2* point) override {
        RecordingNDelegate::tableCellTouched(table, cell, point);
        table->reloadData();
        table->removeFromParent();
    }
};

TEST_F(TableViewNTest, DelegateRemovesTheTableWhileNotified) {
    for (bool tap : {false, true}) {
        MagnifyingSource source(8, {50, 50}, {50, 50});
        RemovingDelegate removing;
        TableViewN* table = TableViewN::create(&source, {200, 60});
        table->setDirection(Direction::kHorizontal);
        table->setAdjustCellPosition(true);
        table->reloadData();
        table->setDelegate(&removing);
        scene->addChild(table); // the scene's reference only
        frame.step();
        if (tap) {
            finger.down(60, 30);
            finger.up(60, 30);
        } else {
            finger.drag({{150, 30}, {130, 30}, {120, 30}});
        }
        EXPECT_EQ(table->getParent(), nullptr);
        EXPECT_EQ(removing.events.size(), 1u);
        frame.step();
    }
}

// A delegate that reloads the table while a cell is growing (in the middle
// of the pass that lays the cells out): the pass goes on with the cells the
// reload made, each where it belongs.
class ReloadingDelegate : public RecordingNDelegate {
public:
    void tableCellMovedInSelected(TableViewN* table, TableViewCell* cell) override {
        RecordingNDelegate::tableCellMovedInSelected(table, cell);
        if (reloads++ < 3) table->reloadData();
    }
    int reloads = 0;
};

TEST_F(TableViewNTest, DelegateReloadsWhileCellsGrow) {
    MagnifyingSource source(8, {50, 50}, {80, 80});
    ReloadingDelegate reloading;
    TableViewN* table = makeTable(&source, {Direction::kHorizontal, {200, 80}});
    table->setDelegate(&reloading);
    for (int x = 0; x >= -60; x -= 5)
        table->setContentOffset({static_cast<float>(x), 0});
    EXPECT_GT(reloading.reloads, 0);
    for (TableViewCell* cell : table->getCellsInUse()) {
        EXPECT_EQ(cell->getParent(), table->getContainer());
        EXPECT_EQ(cell->getPosition(), table->_offsetFromIndex(cell->getIdx()));
    }
}

// A table kept after its layer is gone asks and tells nobody.
TEST_F(TableViewNTest, TableOutlivesItsLayer) {
    TableViewNLayer* layer = TableViewNLayer::create();
    layer->setCellSize({50, 50}, {80, 80});
    layer->setCellArray(mobrel::test::nodesOf(6, {80, 80}));
    layer->createTableView(Direction::kHorizontal, {200, 80});
    TableViewN* table = keep(layer->getTableView());
    layer->removeChild(table, true); // the layer goes with the frame
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(table->getDataSource(), nullptr);
    EXPECT_EQ(table->getDelegate(), nullptr);
    table->reloadData();
    table->setContentOffset({-30, 0});
    EXPECT_TRUE(table->getCellsInUse().empty());
}

} // namespace
