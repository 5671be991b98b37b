#pragma once

// What the table-view widget tests share: a data source that serves cells
// the way the script-cell layer does (made at the selected size, reporting
// the displayed size of the cells in use and the normal size of the rest),
// a delegate that writes down what it hears, and fingers through the
// director. Header-only.

#include <cstddef>
#include <string>
#include <vector>

#include "Classes/GUI/TableViewN.h"
#include "Classes/GUI/TableViewNDataSource.h"
#include "Classes/GUI/TableViewNDelegate.h"
#include "engine/scene/Director.h"
#include "engine/ui/TableViewCell.h"

namespace mobrel::test {

class MagnifyingSource : public TableViewNDataSource {
public:
    MagnifyingSource(size_t count, eng::Size normal, eng::Size selected)
        : count(count), normal(normal), selected(selected), content(selected) {}

    eng::Size cellSizeForTable(TableViewN* table, size_t idx) override {
        eng::TableViewCell* cell = table->cellAtIndex(idx);
        if (!cell) return normal;
        eng::Size c = cell->getContentSize();
        return {c.width * cell->getScaleX(), c.height * cell->getScaleY()};
    }
    eng::TableViewCell* tableCellAtIndex(TableViewN* table, size_t idx) override {
        eng::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = eng::TableViewCell::create();
            ++made;
        }
        cell->setContentSize(contentOf(idx));
        return cell;
    }
    size_t numberOfCellsInTableView(TableViewN*) override { return count; }
    // The first cell selected, the others normal, as the layer counts.
    eng::Size totalSizeForTable(TableViewN* table) override {
        if (count == 0) return {};
        bool horizontal = table->getDirection() == eng::ScrollView::Direction::kHorizontal;
        float along = (horizontal ? selected.width : selected.height) +
                      static_cast<float>(count - 1) * (horizontal ? normal.width : normal.height);
        float across = horizontal ? selected.height : selected.width;
        return horizontal ? eng::Size{along, across} : eng::Size{across, along};
    }
    eng::Size maxCellSizeForTable(TableViewN*) override { return selected; }
    eng::Size normalCellSizeForTable(TableViewN*) override { return normal; }
    eng::Size selectedCellSizeForTable(TableViewN*) override { return selected; }

    eng::Size contentOf(size_t idx) const {
        return idx < contents.size() ? contents[idx] : content;
    }

    size_t count;
    eng::Size normal;
    eng::Size selected;
    // The content size of every cell, unless contents names one.
    eng::Size content;
    std::vector<eng::Size> contents;
    int made = 0;
};

// One line per notification; the offsets the scroll notifications saw.
class RecordingNDelegate : public TableViewNDelegate {
public:
    void scrollViewDidScroll(eng::ScrollView* view) override {
        scrolledAt.push_back(static_cast<TableViewN*>(view)->getContentOffset());
    }
    void tableCellTouched(TableViewN*, eng::TableViewCell* cell, eng::Vec2* point) override {
        events.push_back("touched " + std::to_string(cell->getIdx()));
        points.push_back(*point);
    }
    void tableCellSelected(TableViewN*, eng::TableViewCell* cell,
                           eng::TableViewCell* old) override {
        events.push_back("selected " + name(cell) + " from " + name(old));
    }
    void tableCellMovedInSelected(TableViewN*, eng::TableViewCell* cell) override {
        events.push_back("movedin " + name(cell));
    }

    static std::string name(const eng::TableViewCell* cell) {
        return cell ? std::to_string(cell->getIdx()) : "none";
    }

    std::vector<std::string> events;
    std::vector<eng::Vec2> points;
    std::vector<eng::Vec2> scrolledAt;
};

// A finger through the director, at design points (origin bottom left) of a
// frame `frameHeight` pixels high with one point per pixel.
class Finger {
public:
    Finger(int id, int frameHeight) : m_id(id), m_height(frameHeight) {}
    void down(float x, float y) { send(&eng::Director::handleTouchesBegin, x, y); }
    void move(float x, float y) { send(&eng::Director::handleTouchesMove, x, y); }
    void up(float x, float y) { send(&eng::Director::handleTouchesEnd, x, y); }
    // Down at the first point, through the others, up at the last.
    void drag(const std::vector<eng::Vec2>& path) {
        down(path.front().x, path.front().y);
        for (size_t i = 1; i < path.size(); ++i)
            move(path[i].x, path[i].y);
        up(path.back().x, path.back().y);
    }

private:
    using Phase = void (eng::Director::*)(size_t, const int[], const float[], const float[]);
    void send(Phase phase, float x, float y) {
        const int ids[] = {m_id};
        const float xs[] = {x};
        const float ys[] = {static_cast<float>(m_height) - y};
        (eng::Director::getInstance()->*phase)(1, ids, xs, ys);
    }
    int m_id;
    int m_height;
};

// Nodes of the given content sizes, autoreleased: ready-made cell contents.
inline std::vector<eng::Node*> nodesOf(const std::vector<eng::Size>& sizes) {
    std::vector<eng::Node*> nodes;
    for (eng::Size size : sizes) {
        eng::Node* node = eng::Node::create();
        node->setContentSize(size);
        nodes.push_back(node);
    }
    return nodes;
}
inline std::vector<eng::Node*> nodesOf(size_t count, eng::Size size) {
    return nodesOf(std::vector<eng::Size>(count, size));
}

inline std::vector<size_t> indicesOf(const std::vector<eng::TableViewCell*>& cells) {
    std::vector<size_t> indices;
    for (const eng::TableViewCell* cell : cells)
        indices.push_back(cell->getIdx());
    return indices;
}

inline std::vector<size_t> indexRange(size_t first, size_t last) {
    std::vector<size_t> indices;
    for (size_t i = first; i <= last; ++i)
        indices.push_back(i);
    return indices;
}

} // namespace mobrel::test
