#pragma once

#include <vector>

#include "Classes/GUI/CellRectEvents.h"
#include "Classes/GUI/RetainedNodes.h"
#include "Classes/GUI/TableViewNDataSource.h"
#include "Classes/GUI/TableViewNDelegate.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

class TableViewN;

// The layer through which scripts use a magnifying table (TableViewN, its
// child of tag 1): it is the table's data source and delegate, and turns the
// table's events into calls of script functions.
//
// Cells come either from ready-made nodes (array mode: one node per cell,
// put into a cell of tag 888) or from a script function that fills each
// cell (script-cell mode, chosen by registering that function): fn(cell,
// idx), with a new or a recycled cell (which keeps the children it had); its
// results are ignored, the cell handed in is the one shown. Events reach the
// event function as one table: {name = "select", cell, idx, oldCell,
// oldidx} (cell and idx left out when no cell is selected, oldCell and
// oldidx when there was none) or {name = "movedin", cell, idx}. A tap inside
// a registered rectangle of a cell runs its function with the cell's index.
//
// The functions of registScriptHandler, registScriptCellCreateHandler and
// registScriptEvent are given as indices of CallFunManager, resolved once.
class TableViewNLayer : public eng::Layer, public TableViewNDataSource, public TableViewNDelegate {
public:
    using Direction = eng::ScrollView::Direction;

    // The table's tag and z-order in the layer, and the tag of array-mode cells.
    static constexpr int kTableTag = 1;
    static constexpr int kTableZOrder = 1;
    static constexpr int kArrayCellTag = 888;

    // Each autoreleased, or null when its initialisation fails.
    // An empty layer: the script sets it up and calls createTableView.
    static TableViewNLayer* create();
    // Array mode.
    static TableViewNLayer* create(const std::vector<eng::Node*>& cells, Direction direction,
                                   eng::Size viewSize, int eventFunction, bool adjust);
    // Script-cell mode with numberOfCells cells.
    static TableViewNLayer* createEx(int createFunction, int numberOfCells, Direction direction,
                                     eng::Size viewSize, int eventFunction,
                                     const std::vector<eng::Node*>& cells);
    // Script-cell mode, cells made at cellSize.
    static TableViewNLayer* createEx2(int createFunction, int numberOfCells, Direction direction,
                                      eng::Size viewSize, int eventFunction, eng::Size cellSize);
    // An empty layer (scripts' new).
    TableViewNLayer() = default;
    ~TableViewNLayer() override;

    virtual bool init();
    virtual bool init(const std::vector<eng::Node*>& cells, Direction direction, eng::Size viewSize,
                      int eventFunction, bool adjust);
    virtual bool init(int createFunction, int numberOfCells, Direction direction,
                      eng::Size viewSize, int eventFunction, const std::vector<eng::Node*>& cells);
    virtual bool init(int createFunction, int numberOfCells, Direction direction,
                      eng::Size viewSize, int eventFunction, const std::vector<eng::Node*>& cells,
                      eng::Size cellSize);

    // Script cells are made at the selected size and scaled to the normal one.
    void setCellSize(eng::Size normal, eng::Size selected);
    // Also turns dragging on exactly when the cells are longer than the view.
    void setNumberOfCell(int numberOfCells);
    void setCellArray(const std::vector<eng::Node*>& cells);
    // New cells, sizes and a reloaded table back at its start.
    void resetCellArray(const std::vector<eng::Node*>& cells);
    // Makes the table (script-cell sizes); true.
    bool createTableView(Direction direction, eng::Size viewSize);
    void registScriptHandler(int function);
    void unregistScriptHandler();
    void registScriptCellCreateHandler(int function);
    void unregistScriptCellCreateHandler();
    void registScriptEvent(const eng::Rect* rect, int function);
    void clearAllScriptEvent() { m_rectEvents.clear(); }
    // The handler of the first registered rectangle holding the cell point, or 0.
    int getScriptEventHandle(const eng::Vec2* point) const;
    void setSliderNode(eng::Node* node, float offset);
    void updateSliderPosition();

    // Passed to the table; nothing without one.
    void setAdjustCellPosition(bool adjust);
    void setMoveCellStep(bool step);
    void setSelectCell(int idx, bool animated);
    // Kept for scripts; touches follow the drawing order.
    void setTableViewTouchPriority(int /*priority*/) {}
    TableViewN* getTableView() const { return m_table; }
    // The layer's child of tag 1; null for a null layer.
    static TableViewN* getTableview(TableViewNLayer* layer);

    // Sizes from the nodes (array mode) or from the cell sizes, the first
    // cell selected (script-cell mode), along direction.
    void upateMaxSize(Direction direction);
    void updateMaxSizeDynamic(Direction direction);

    // The data source: displayed sizes of the cells in use, normal for the rest.
    eng::Size cellSizeForTable(TableViewN* table, size_t idx) override;
    eng::TableViewCell* tableCellAtIndex(TableViewN* table, size_t idx) override;
    size_t numberOfCellsInTableView(TableViewN* table) override;
    eng::Size totalSizeForTable(TableViewN* table) override;
    eng::Size maxCellSizeForTable(TableViewN* table) override;
    eng::Size normalCellSizeForTable(TableViewN* /*table*/) override { return m_normalCellSize; }
    eng::Size selectedCellSizeForTable(TableViewN* /*table*/) override {
        return m_selectedCellSize;
    }

    // The delegate.
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* /*view*/) override {}
    void tableCellTouched(TableViewN* table, eng::TableViewCell* cell, eng::Vec2* point) override;
    void tableCellSelected(TableViewN* table, eng::TableViewCell* cell,
                           eng::TableViewCell* oldCell) override;
    void tableCellMovedInSelected(TableViewN* table, eng::TableViewCell* cell) override;

private:
    void makeTable(Direction direction, eng::Size viewSize, bool adjust);
    void accumulateSize(eng::Size size, Direction direction);
    eng::TableViewCell* scriptCellAt(TableViewN* table, size_t idx);
    bool coversTotal();

    RetainedNodes m_cellArray;
    TableViewN* m_table = nullptr;
    int m_numberOfCells = 0;
    bool m_sizesDirty = false;
    eng::Size m_totalSize;
    eng::Size m_maxCellSize;
    eng::Size m_cellSize;
    eng::Size m_normalCellSize;
    eng::Size m_selectedCellSize;
    int m_eventHandler = 0;
    int m_cellCreateHandler = 0;
    CellRectEvents m_rectEvents;
};
