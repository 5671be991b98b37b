#pragma once

#include <vector>

#include "Classes/GUI/SnappingTableLayer.h"
#include "Classes/GUI/TableViewNDataSource.h"
#include "Classes/GUI/TableViewNDelegate.h"

class TableViewN;

// The layer through which scripts use a magnifying table (TableViewN): its
// data source and delegate (see SnappingTableLayer for the cells, events,
// tap targets and slider). Script cells are made at the selected size and
// scaled to the normal one; the first cell counts at the selected size in
// the total, the others at the normal one. Besides "select", the event
// function hears {name = "movedin", cell, idx} when a cell starts growing.
//
// The functions of the create functions, registScriptHandler,
// registScriptCellCreateHandler and registScriptEvent are given as indices
// of CallFunManager, resolved once.
class TableViewNLayer : public SnappingTableLayer,
                        public TableViewNDataSource,
                        public TableViewNDelegate {
public:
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

    using SnappingTableLayer::init;
    virtual bool init(const std::vector<eng::Node*>& cells, Direction direction, eng::Size viewSize,
                      int eventFunction, bool adjust);
    virtual bool init(int createFunction, int numberOfCells, Direction direction,
                      eng::Size viewSize, int eventFunction, const std::vector<eng::Node*>& cells);
    virtual bool init(int createFunction, int numberOfCells, Direction direction,
                      eng::Size viewSize, int eventFunction, const std::vector<eng::Node*>& cells,
                      eng::Size cellSize);

    void setCellSize(eng::Size normal, eng::Size selected);
    // Makes the table (script-cell sizes); true.
    bool createTableView(Direction direction, eng::Size viewSize);
    void registScriptHandler(int function);
    void registScriptCellCreateHandler(int function);
    void registScriptEvent(const eng::Rect* rect, int function);
    TableViewN* getTableView() const;
    // The layer's child of tag 1; null for a null layer.
    static TableViewN* getTableview(TableViewNLayer* layer);

    // The data source: displayed sizes of the cells in use, normal for the rest.
    eng::Size cellSizeForTable(TableViewN* table, size_t idx) override;
    eng::TableViewCell* tableCellAtIndex(TableViewN* table, size_t idx) override;
    size_t numberOfCellsInTableView(TableViewN* /*table*/) override { return cellCount(); }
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

protected:
    eng::Size scriptCellSize(size_t idx) override;
    void prepareTable(SnappingTableView* table) override;

private:
    void makeTable(Direction direction, eng::Size viewSize, bool adjust);

    eng::Size m_normalCellSize;
    eng::Size m_selectedCellSize;
};
