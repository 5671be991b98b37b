#pragma once

#include <cstddef>
#include <vector>

#include "Classes/GUI/CellRectEvents.h"
#include "Classes/GUI/RetainedNodes.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

namespace eng {
class TableViewCell;
}
class SnappingTableView;

// What the script layers of the magnifying and the centre-snapping tables
// share: the table as the child of tag 1, the cells from ready-made nodes
// (array mode, a cell of tag 888 each) or from a script function that fills
// each cell (script-cell mode, chosen by registering that function), the
// sizes of the whole list, tap targets inside cells, a slider, and the
// events that reach the script's event function.
//
// The cell function is run as fn(cell, idx) with a new or a recycled cell
// (which keeps the children it had); what it returns is ignored, the cell
// handed in is the one shown. The event function gets one table:
// {name = "select", cell, idx, oldCell, oldidx}, cell and idx left out
// when no cell is selected, oldCell and oldidx when none was before. A tap
// inside a registered rectangle of a cell runs that target's function with
// the cell's index. Operations that need the table do nothing without one.
class SnappingTableLayer : public eng::Layer {
public:
    using Direction = eng::ScrollView::Direction;

    static constexpr int kTableTag = 1;
    static constexpr int kTableZOrder = 1;
    static constexpr int kArrayCellTag = 888;

    ~SnappingTableLayer() override;

    // The engine layer's own initialisation.
    virtual bool init() { return true; }

    // Also turns dragging on exactly when the cells (at the cell size) are
    // longer than the view.
    void setNumberOfCell(int numberOfCells);
    // The nodes of array mode, each held; in array mode the count follows.
    void setCellArray(const std::vector<eng::Node*>& cells);
    // New nodes, new sizes, and the table reloaded at its start.
    void resetCellArray(const std::vector<eng::Node*>& cells);
    void unregistScriptHandler();
    void unregistScriptCellCreateHandler();
    void clearAllScriptEvent() { m_rectEvents.clear(); }
    // The function of the first registered rectangle holding the cell
    // point, or 0.
    int getScriptEventHandle(const eng::Vec2* point) const;
    void setSliderNode(eng::Node* node, float offset);
    void updateSliderPosition();

    // Passed to the table.
    void setAdjustCellPosition(bool adjust);
    void setMoveCellStep(bool step);
    void setSelectCell(int idx, bool animated);
    // Kept for scripts; touches follow the drawing order.
    void setTableViewTouchPriority(int /*priority*/) {}

    // The total and largest sizes along direction: from the nodes (array
    // mode), or from scriptCellSize for each cell (script-cell mode).
    void upateMaxSize(Direction direction);
    void updateMaxSizeDynamic(Direction direction);

protected:
    SnappingTableLayer() = default;

    // The size script-cell mode counts for cell i.
    virtual eng::Size scriptCellSize(size_t idx) = 0;
    // Between the adjust flag and the first fill of a new table.
    virtual void prepareTable(SnappingTableView* /*table*/) {}

    SnappingTableView* table() const { return m_table; }
    // Takes a table made with this layer as its data source and delegate:
    // set up, filled and added as the child of tag 1, replacing any other;
    // held until then or the layer's end, even out of the layer.
    void installTable(SnappingTableView* table, Direction direction, bool adjust);
    void storeEventHandler(int handler);
    void storeCellCreateHandler(int handler);
    bool hasCellCreateHandler() const { return m_cellCreateHandler != 0; }
    void addScriptEvent(const eng::Rect* rect, int handler);
    // The sizes, recomputed first when resetCellArray changed the nodes.
    eng::Size totalSize(const SnappingTableView* table);
    eng::Size maxCellSize(const SnappingTableView* table);
    // The node of array mode for idx, or null.
    eng::Node* nodeAt(size_t idx) const { return m_cellArray.at(idx); }
    size_t nodeCount() const { return m_cellArray.size(); }
    size_t cellCount() const;
    // A cell filled for idx; script cells get scriptSize as content size.
    eng::TableViewCell* fillCell(SnappingTableView* table, size_t idx, eng::Size scriptSize);
    void cellTouched(eng::TableViewCell* cell, const eng::Vec2* point);
    void cellEvent(const char* name, eng::TableViewCell* cell, eng::TableViewCell* oldCell);

    int m_numberOfCells = 0;
    eng::Size m_cellSize;

private:
    void accumulateSize(eng::Size size, Direction direction);
    bool largestCoversTotal() const;
    void dropTable();

    RetainedNodes m_cellArray;
    SnappingTableView* m_table = nullptr;
    bool m_sizesDirty = false;
    eng::Size m_totalSize;
    eng::Size m_maxCellSize;
    int m_eventHandler = 0;
    int m_cellCreateHandler = 0;
    CellRectEvents m_rectEvents;
};
