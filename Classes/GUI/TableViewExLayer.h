#pragma once

#include <vector>

#include "Classes/GUI/SnappingTableLayer.h"
#include "Classes/GUI/TableViewExDataSource.h"
#include "Classes/GUI/TableViewExDelegate.h"

class TableViewEx;

// The layer through which scripts use a centre-snapping table (TableViewEx):
// its data source and delegate (see SnappingTableLayer for the cells,
// events, tap targets and slider). Every script cell has the cell size; in
// array mode an index past the nodes takes the last node's size.
//
// The create functions take indices of CallFunManager and resolve them once;
// init, registScriptHandler, registScriptCellCreateHandler and
// registScriptEvent take script handler ids as they are.
class TableViewExLayer : public SnappingTableLayer,
                         public TableViewExDataSource,
                         public TableViewExDelegate {
public:
    // Each autoreleased, or null when its initialisation fails.
    // Array mode.
    static TableViewExLayer* create(const std::vector<eng::Node*>& cells, Direction direction,
                                    eng::Size viewSize, int eventFunction, bool adjust);
    // Script-cell mode with numberOfCells cells; the nodes are not used.
    static TableViewExLayer* createEx(int createFunction, int numberOfCells, Direction direction,
                                      eng::Size viewSize, int eventFunction,
                                      const std::vector<eng::Node*>& cells);
    // Script-cell mode with cells of cellSize.
    static TableViewExLayer* createEx2(int createFunction, int numberOfCells, Direction direction,
                                       eng::Size viewSize, int eventFunction, eng::Size cellSize);
    // An empty layer (scripts' new).
    TableViewExLayer() = default;

    using SnappingTableLayer::init;
    virtual bool init(const std::vector<eng::Node*>& cells, Direction direction, eng::Size viewSize,
                      int eventHandler, bool adjust);
    virtual bool init(int createHandler, int numberOfCells, Direction direction, eng::Size viewSize,
                      int eventHandler, const std::vector<eng::Node*>& cells);
    virtual bool init(int createHandler, int numberOfCells, Direction direction, eng::Size viewSize,
                      int eventHandler, const std::vector<eng::Node*>& cells, eng::Size cellSize);

    void registScriptHandler(int handler) { storeEventHandler(handler); }
    void registScriptCellCreateHandler(int handler) { storeCellCreateHandler(handler); }
    void registScriptEvent(const eng::Rect* rect, int handler) { addScriptEvent(rect, handler); }
    TableViewEx* getTableView() const;
    // The layer's child of tag 1; null for a null layer.
    static TableViewEx* getTableview(TableViewExLayer* layer);

    // The data source.
    eng::Size cellSizeForTable(TableViewEx* table, size_t idx) override;
    eng::TableViewCell* tableCellAtIndex(TableViewEx* table, size_t idx) override;
    size_t numberOfCellsInTableView(TableViewEx* /*table*/) override { return cellCount(); }
    eng::Size totalSizeForTable(TableViewEx* table) override;
    eng::Size maxCellSizeForTable(TableViewEx* table) override;

    // The delegate.
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* /*view*/) override {}
    void tableCellTouched(TableViewEx* table, eng::TableViewCell* cell, eng::Vec2* point) override;
    void tableCellSelected(TableViewEx* table, eng::TableViewCell* cell,
                           eng::TableViewCell* oldCell) override;

protected:
    eng::Size scriptCellSize(size_t idx) override { return cellSizeForTable(nullptr, idx); }

private:
    void makeTable(Direction direction, eng::Size viewSize, bool adjust);
};
