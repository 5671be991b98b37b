#pragma once

#include <map>
#include <vector>

#include "Classes/GUI/CellRectEvents.h"
#include "Classes/GUI/RetainedNodes.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace eng {
class TableView;
}

// The engine's plain table view (cells of one size, no selection) for
// scripts: the layer is its data source and delegate, the table its child
// of tag 1. Cells come from ready-made nodes (array mode) or from a script
// function fn(cell, idx) that fills a new or recycled cell (script-cell
// mode, chosen by registering it; its results are ignored). Taps inside a
// registered rectangle of a cell run that target's function with the
// cell's index; the scrolled and zoomed notifications run the functions
// registered for event types kScrolled and kZoomed with the type as their
// argument. There is a slider as on the other table layers.
//
// createEx takes a CallFunManager index; every other registration takes a
// script handler id as it is.
class TableViewLayer : public eng::Layer,
                       public eng::TableViewDataSource,
                       public eng::TableViewDelegate {
public:
    using Direction = eng::ScrollView::Direction;

    static constexpr int kTableTag = 1;
    static constexpr int kTableZOrder = 1;
    enum EventType : int { kScrolled = 0, kZoomed = 1 };
    // unregisterAllScriptHandler clears the types from 0 to this.
    static constexpr int kLastEventType = 8;

    // Each autoreleased, or null when its initialisation fails.
    static TableViewLayer* create(const std::vector<eng::Node*>& cells, Direction direction,
                                  eng::Size viewSize, eng::Size cellSize);
    static TableViewLayer* createEx(int createFunction, Direction direction, eng::Size viewSize,
                                    eng::Size cellSize, int numberOfCells);
    // An empty layer (scripts' new).
    TableViewLayer() = default;
    ~TableViewLayer() override;

    virtual bool init() { return true; }
    virtual bool init(const std::vector<eng::Node*>& cells, Direction direction, eng::Size viewSize,
                      eng::Size cellSize);
    virtual bool init(int createHandler, Direction direction, eng::Size viewSize,
                      eng::Size cellSize, int numberOfCells);

    void setCellSize(eng::Size size);
    // Also turns dragging on exactly when the cells are longer than the view.
    void setNumberOfCell(int numberOfCells);
    // The nodes of array mode, each held; the count follows.
    void setCellArray(const std::vector<eng::Node*>& cells);
    void registCreateCellScript(int handler);
    void unregistCreateCellScript();
    void registScriptEvent(const eng::Rect* rect, int handler);
    void clearAllScriptEvent() { m_rectEvents.clear(); }
    int getScriptEventHandle(const eng::Vec2* point) const;
    void registerEventScriptHandler(int handler, int eventType);
    // The entry goes; the function stays with the script engine.
    void unregisterEventScriptHandler(int eventType);
    void unregisterAllScriptHandler();
    // The handler of the type, or 0.
    int getScriptHandler(int eventType) const;
    void setSliderNode(eng::Node* node, float offset);
    void updateSliderPosition();
    // Kept for scripts; touches follow the drawing order.
    void setTableViewTouchPriority(int /*priority*/) {}
    eng::TableView* getTableView() const { return m_table; }
    // The layer's child of tag 1; null for a null layer.
    static eng::TableView* getTableview(TableViewLayer* layer);
    // The script-cell fill: a recycled or new cell handed to the cell function.
    eng::TableViewCell* upateCellAtIndex(eng::TableView* table, size_t idx);

    // The data source.
    eng::Size cellSizeForTable(eng::TableView* /*table*/) override { return m_cellSize; }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, size_t idx) override;
    size_t numberOfCellsInTableView(eng::TableView* table) override;

    // The delegate.
    void scrollViewDidScroll(eng::ScrollView* view) override;
    void scrollViewDidZoom(eng::ScrollView* view) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell,
                          eng::Vec2* point) override;

private:
    void makeTable(Direction direction, eng::Size viewSize);
    void dropTable();
    void forgetTable();
    void runEventHandler(EventType type);

    eng::Size m_cellSize;
    RetainedNodes m_cellArray;
    eng::TableView* m_table = nullptr;
    int m_numberOfCells = 0;
    int m_cellCreateHandler = 0;
    std::map<int, int> m_eventHandlers;
    CellRectEvents m_rectEvents;
};
