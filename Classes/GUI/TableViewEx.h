#pragma once

#include "Classes/GUI/SnappingTableView.h"

class TableViewExDataSource;
class TableViewExDelegate;

// A table of cells that keep their size, whose selected cell is snapped to
// the centre of the view: the first cell made while none is selected (with
// the adjust flag) becomes the selected one, and releasing a drag selects
// the cell under the view's centre (a short flick moves on by one cell).
// The scroll view's own limits apply. A recycled cell shows no index.
class TableViewEx : public SnappingTableView {
public:
    // An autoreleased table over dataSource (not retained), showing the start
    // of its content.
    static TableViewEx* create(TableViewExDataSource* dataSource, eng::Size viewSize,
                               eng::Node* container = nullptr);
    // Not set up until initWithViewSize (scripts' new).
    TableViewEx() = default;

    bool initWithViewSize(eng::Size viewSize, eng::Node* container) override;

    void updateCellAtIndex(size_t idx) override;
    // Moves the selected cell's centre to the view's centre (within the
    // insets), along the scrolling axis.
    void adjustCellPosition(bool animated) override;
    void _moveCellOutOfSight(eng::TableViewCell* cell) override;

    void setDataSource(TableViewExDataSource* dataSource);
    TableViewExDataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(TableViewExDelegate* delegate) { m_delegate = delegate; }
    TableViewExDelegate* getDelegate() const { return m_delegate; }
    void forgetDataSourceAndDelegate() override;

protected:
    eng::Size sourceCellSize(size_t idx) override;
    eng::TableViewCell* sourceCellAtIndex(size_t idx) override;
    size_t sourceCellCount() override;
    eng::Size sourceTotalSize() override;
    bool hasTableDelegate() const override { return m_delegate != nullptr; }
    void tellCellSelected(eng::TableViewCell* cell, eng::TableViewCell* old) override;
    void tellCellTouched(eng::TableViewCell* cell, eng::Vec2* point) override;
    void tellScrolled() override;
    eng::Vec2 selectionCentre() const override;

private:
    TableViewExDataSource* m_dataSource = nullptr;
    TableViewExDelegate* m_delegate = nullptr;
};
