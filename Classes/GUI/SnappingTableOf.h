/*
 * Bridges the base table's untyped hooks to one concrete data source and delegate, passing each of
 * them the table under its own type. Questions about sizes, counts and cells get empty answers
 * when there is no data source, so a disconnected table simply has no cells. Selection and touch
 * reports do not test the delegate, so the base must ask hasTableDelegate before sending them.
 */
#pragma once

#include "Classes/GUI/SnappingTableView.h"

// A snapping table wired to its own kinds of data source and delegate
// (neither retained): Table is the table class itself, which gets its
// create function and the typed accessors from here.
template <typename Table, typename DataSource, typename Delegate>
class SnappingTableOf : public SnappingTableView {
public:
    // An autoreleased table over dataSource, showing the start of its content.
    static Table* create(DataSource* dataSource, eng::Size viewSize,
                         eng::Node* container = nullptr) {
        auto* table = new Table();
        table->initWithViewSize(viewSize, container);
        table->autorelease();
        // The source has to be set before the content size is computed, since that asks it for the
        // total size and would otherwise get zero.
        table->setDataSource(dataSource);
        table->_updateContentSize();
        return table;
    }

    bool initWithViewSize(eng::Size viewSize, eng::Node* container) override {
        if (!SnappingTableView::initWithViewSize(viewSize, container)) return false;
        m_delegate = nullptr;
        return true;
    }

    void setDataSource(DataSource* dataSource) {
        m_dataSource = dataSource;
        // Lengths learned from the previous source do not hold for the new one.
        invalidateCellSizes();
    }
    DataSource* getDataSource() const { return m_dataSource; }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }
    Delegate* getDelegate() const { return m_delegate; }
    void forgetDataSourceAndDelegate() override {
        // From here on the cell count is 0, which ends a scroll pass at its first check.
        setDataSource(nullptr);
        setDelegate(nullptr);
    }

protected:
    eng::Size sourceCellSize(size_t idx) override {
        return m_dataSource ? m_dataSource->cellSizeForTable(self(), idx) : eng::Size{};
    }
    eng::TableViewCell* sourceCellAtIndex(size_t idx) override {
        return m_dataSource ? m_dataSource->tableCellAtIndex(self(), idx) : nullptr;
    }
    size_t sourceCellCount() override {
        return m_dataSource ? m_dataSource->numberOfCellsInTableView(self()) : 0;
    }
    eng::Size sourceTotalSize() override {
        return m_dataSource ? m_dataSource->totalSizeForTable(self()) : eng::Size{};
    }
    bool hasTableDelegate() const override { return m_delegate != nullptr; }
    void tellCellSelected(eng::TableViewCell* cell, eng::TableViewCell* old) override {
        // forceSelectCell has checked for a delegate before this runs, as tapEnded has for the
        // touch report below.
        m_delegate->tableCellSelected(self(), cell, old);
    }
    void tellCellTouched(eng::TableViewCell* cell, eng::Vec2* point) override {
        m_delegate->tableCellTouched(self(), cell, point);
    }
    void tellScrolled() override {
        if (m_delegate) m_delegate->scrollViewDidScroll(self());
    }

    // The cast is valid only when Table is the class derived from this very instantiation.
    Table* self() { return static_cast<Table*>(this); }

private:
    DataSource* m_dataSource = nullptr;
    Delegate* m_delegate = nullptr;
};
