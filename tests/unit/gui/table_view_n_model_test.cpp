// The magnifying table against a model of it written step by step from its
// description, without any cache: every offset and every index walks the
// cell sizes from index 0. The same drag, given to the table through the
// director, must give the same cells, positions and scales, bit for bit,
// after every touch event and every frame.
#include "Classes/GUI/TableViewN.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableViewCell.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"
#include "tests/unit/gui/TableTesting.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;
using mobrel::test::MagnifyingSource;
using Direction = eng::ScrollView::Direction;
using FillOrder = TableViewN::VerticalFillOrder;

// Leaves room for the 200-point long side of the views; the finger is given the same size as the
// frame.
constexpr int kFrameSize = 220;

// Replays, one by one, the content offsets the table reported to its delegate. A pass picks the
// range of cells for the view, drops and makes cells to fit it, then rescales and re-positions
// them. The scales left by one pass set the sizes the next one walks over, so the result depends
// on the whole history: no offset may be skipped or merged with another.
class WalkingModel {
public:
    struct Cell {
        Size content;
        float scaleX = 1;
        float scaleY = 1;
        Vec2 position;
    };

    WalkingModel(const MagnifyingSource& source, bool horizontal, bool topDown, Size view,
                 Rect window, float contentHeight)
        : m_source(source), m_horizontal(horizontal), m_topDown(topDown), m_view(view),
          m_window(window), m_contentHeight(contentHeight) {}

    // With no cells left, the pass measures every index at the normal size and makes the shown
    // cells anew.
    void reload(Vec2 contentOffset) {
        cells.clear();
        pass(contentOffset);
    }

    // One scroll pass at the offset.
    void pass(Vec2 co) {
        size_t count = m_source.count;
        // An empty list has no last index; count - 1 below would wrap around.
        if (count == 0) return;
        Vec2 o{-co.x, -co.y};
        // Cells count from the top in a top-down list, so the first edge of the view is its upper
        // one; the lower edge follows below.
        if (m_topDown) o.y += m_view.height;
        size_t start = indexFromOffset(o);
        if (m_topDown)
            o.y -= m_view.height;
        else
            o.y += m_view.height;
        o.x += m_view.width;
        // Horizontal example at offset 0 with cells of 33.3 and a view of 200: six cells reach
        // only 199.8, so the end is index 6 and seven cells are made.
        size_t end = indexFromOffset(o);
        // Both ends are looked up before anything is erased, because an erased cell counts with
        // the normal size again and could shift the end.
        while (!cells.empty() && cells.begin()->first < start)
            cells.erase(cells.begin());
        while (!cells.empty() && std::prev(cells.end())->first <= count - 1 &&
               std::prev(cells.end())->first > end)
            cells.erase(std::prev(cells.end()));
        for (size_t i = start; i <= end; ++i)
            if (!cells.count(i)) makeCell(i);
        magnify(co);
    }

    std::map<size_t, Cell> cells;

private:
    // A cell in use takes its scaled content size, any other index the normal size. A changed
    // scale therefore moves all later offsets at once.
    Size cellSize(size_t k) const {
        auto found = cells.find(k);
        if (found == cells.end()) return m_source.normal;
        const Cell& c = found->second;
        return {c.content.width * c.scaleX, c.content.height * c.scaleY};
    }
    float along(Size size) const { return m_horizontal ? size.width : size.height; }
    float along(Vec2 point) const { return m_horizontal ? point.x : point.y; }

    Vec2 offsetFromIndex(size_t idx) const {
        Vec2 p{0, 0};
        for (size_t k = 0; k < idx; ++k) {
            Size s = cellSize(k);
            if (m_horizontal)
                p.x += s.width;
            else
                p.y += s.height;
        }
        // A position is the cell's lower edge, so its own height comes off too: with a content of
        // 200 and cells of 20, cell 0 lies at 200 - 0 - 20 = 180.
        if (m_topDown) p.y = m_contentHeight - p.y - cellSize(idx).height;
        return p;
    }

    // Finds the first cell whose far edge reaches the point. With cells of 33.3, point 33.3 still
    // gives 0 and point 40 gives 1, as the sum passes it at 66.6. A point before the start gives
    // 0, one past the end the last index.
    size_t indexFromOffset(Vec2 point) const {
        if (m_topDown) point.y = m_contentHeight - point.y;
        long last = static_cast<long>(m_source.count) - 1;
        long found = last;
        float accumulator = 0;
        for (long i = 0; i <= last; ++i) {
            float s = along(cellSize(static_cast<size_t>(i)));
            if (accumulator < along(point)) accumulator += s;
            if (accumulator >= along(point)) {
                found = i;
                break;
            }
        }
        return found <= 0 ? 0 : static_cast<size_t>(found);
    }

    void makeCell(size_t idx) {
        Cell cell;
        cell.content = m_source.contentOf(idx);
        // Brings the cell to the normal size on each axis separately; the magnify step of the same
        // pass then sets one scale for both.
        cell.scaleX = m_source.normal.width / cell.content.width;
        cell.scaleY = m_source.normal.height / cell.content.height;
        // Computed before the cell is stored, so a top-down position uses the normal height for
        // the cell itself, not the scaled content, which may differ in the last bit.
        cell.position = offsetFromIndex(idx);
        cells[idx] = cell;
    }

    void magnify(Vec2 co) {
        Vec2 o{-co.x, -co.y};
        if (m_topDown)
            o.y += m_window.getMinY() + m_window.size.height;
        else
            o.y += m_window.getMinY();
        o.x += m_window.getMinX();
        size_t selStart = indexFromOffset(o);
        if (m_topDown)
            o.y -= m_view.height;
        else
            o.y += m_view.height;
        o.x += m_window.getMinX() + m_window.size.width;
        // Both ends of the selection are fixed before the loop, which changes the sizes these
        // lookups walk over.
        size_t selEnd = indexFromOffset(o);
        Size n = m_source.normal;
        // Runs in index order: each position sums the sizes of the earlier cells, which must have
        // their new scales by then.
        for (auto& [i, cell] : cells) {
            float s;
            if (i < selStart || i > selEnd) {
                s = n.width / cell.content.width;
            } else {
                // The offset that puts cell i at the start of the view, counted in normal sizes.
                // It is subtracted step by step because a single multiplication could round
                // differently.
                float m = 0;
                for (size_t k = 0; k < i; ++k)
                    m -= along(n);
                // The distance is capped at one normal size, where the scale has come down to
                // normal. For cell 1 with content 61.7, offset -33.3 gives d = 0 and scale 1;
                // offset -16.65 gives d = 16.65 and a scale of about 0.77, halfway from 0.54.
                float d = std::min(std::fabs(m - along(co)), along(n));
                float sel = along(m_source.selected) / along(cell.content);
                float nor = along(n) / along(cell.content);
                float t = (sel - nor) / along(n);
                s = nor + t * (along(n) - d);
            }
            cell.scaleX = cell.scaleY = s;
            cell.position = offsetFromIndex(i);
        }
    }

    // Held by reference, so the source must outlive the model.
    const MagnifyingSource& m_source;
    bool m_horizontal;
    bool m_topDown;
    Size m_view;
    // Copied when the model is built; a later change of the table's window would not reach it.
    Rect m_window;
    float m_contentHeight;
};

struct DragCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Direction direction;
    FillOrder order;
    Size view;
    Vec2 start;
    // Whether cells grow in this drag: the magnification counts the offset
    // that puts a cell at the start of the view from the content's bottom
    // (or left), which a top-down list does not reach here.
    bool magnifies;
};

class TableViewNModelTest : public ::testing::TestWithParam<DragCase> {
protected:
    void TearDown() override { eng::AutoreleasePool::getInstance()->clear(); }

    // Declared before the kept references, so it is destroyed after them.
    mobrel::test::GLFrame frame{kFrameSize, kFrameSize};
    mobrel::test::KeptRefs keep;
};

// Uneven sizes, so that the order of the additions shows in the last bits.
std::vector<float> dragSteps(float sign) {
    std::vector<float> steps;
    const float pattern[] = {7.3f, 3.1f, 11.7f, 2.45f, 13.3f, 5.05f, 0.7f, 9.9f, 4.4f, 17.1f};
    // One round adds up to 75 points, three to 225, nearly seven cells of normal size.
    for (int round = 0; round < 3; ++round)
        for (float step : pattern)
            steps.push_back(sign * step);
    steps.push_back(-sign * 6.2f); // back a little before letting go
    steps.push_back(sign * 8.6f);
    return steps;
}

TEST_P(TableViewNModelTest, SameCellsPositionsAndScalesFrameByFrame) {
    if (!frame.ready()) GTEST_SKIP() << "no GL context";
    const DragCase& c = GetParam();
    eng::Scene* scene = eng::Scene::create();
    frame.show(scene);
    MagnifyingSource source(60, {33.3f, 33.3f}, {61.7f, 61.7f});
    mobrel::test::RecordingNDelegate delegate;
    TableViewN* table = keep(TableViewN::create(&source, c.view));
    table->setDirection(c.direction);
    table->setDelegate(&delegate);
    table->setSelectIndex(0);
    table->setVerticalFillOrder(c.order);
    table->reloadData();
    scene->addChild(table);
    frame.step();

    bool horizontal = c.direction == Direction::kHorizontal;
    // Built after a first reload and frame, since it takes the window and the content height from
    // the table itself.
    WalkingModel model(source, horizontal, c.order == FillOrder::kTopDown, c.view,
                       table->getSelectedRect(), table->getContainerSize().height);
    // Cleared so that the first recorded offset belongs to the reload that follows, which the
    // model answers with its own reload.
    delegate.scrolledAt.clear();
    table->reloadData();
    // Kept between comparisons: the index of the first offset the model has not seen yet.
    size_t replayed = 0;
    int growing = 0; // cells seen between the normal and the selected scale
    auto compare = [&](const char* when, int step) {
        for (; replayed < delegate.scrolledAt.size(); ++replayed) {
            if (replayed == 0)
                model.reload(delegate.scrolledAt[0]);
            else
                model.pass(delegate.scrolledAt[replayed]);
        }
        std::vector<size_t> expected;
        for (const auto& entry : model.cells)
            expected.push_back(entry.first);
        // A failed assertion leaves only this lambda, and the drag goes on. The equal index lists
        // also make the lookup by index below valid.
        ASSERT_EQ(mobrel::test::indicesOf(table->getCellsInUse()), expected) << when << " " << step;
        for (const eng::TableViewCell* cell : table->getCellsInUse()) {
            const WalkingModel::Cell& m = model.cells.at(cell->getIdx());
            ASSERT_EQ(cell->getPosition(), m.position)
                << when << " " << step << ", cell " << cell->getIdx();
            ASSERT_EQ(cell->getScaleX(), m.scaleX) << when << " " << step;
            ASSERT_EQ(cell->getScaleY(), m.scaleY) << when << " " << step;
            float normal = 33.3f / 61.7f;
            growing += cell->getScaleX() > normal && cell->getScaleX() < 1;
        }
    };
    compare("reload", 0);
    mobrel::test::Finger finger(1, kFrameSize);
    // Drags one way, then back, each from the same start point but with the list where the
    // previous drag left it.
    for (float sign : {1.0f, -1.0f}) {
        Vec2 at = c.start;
        finger.down(at.x, at.y);
        int n = 0;
        for (float step : dragSteps(sign)) {
            (horizontal ? at.x : at.y) += step;
            finger.move(at.x, at.y);
            compare("move", ++n);
        }
        finger.up(at.x, at.y);
        compare("release", 0);
        // Keeps comparing after the release, when the list can move without any touch.
        for (int i = 0; i < 90; ++i) {
            frame.step();
            compare("frame", i);
        }
    }
    // Guards against a test that passes because the table hardly scrolled; the count of growing
    // cells does the same for the magnification.
    EXPECT_GT(delegate.scrolledAt.size(), 100u);
    if (c.magnifies) {
        EXPECT_GT(growing, 50);
    }
}

// The empty braces at the end of the vertical cases set magnifies to false, so only the horizontal
// drag must show growing cells.
INSTANTIATE_TEST_SUITE_P(
    Drags, TableViewNModelTest,
    ::testing::Values(
        DragCase{
            "horizontal", Direction::kHorizontal, FillOrder::kBottomUp, {200, 70}, {190, 30}, true},
        DragCase{
            "verticalTopDown", Direction::kVertical, FillOrder::kTopDown, {70, 200}, {30, 10}, {}},
        DragCase{"verticalBottomUp",
                 Direction::kVertical,
                 FillOrder::kBottomUp,
                 {70, 200},
                 {30, 10},
                 {}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

} // namespace
