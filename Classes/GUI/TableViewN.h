#pragma once

#include <vector>

#include "Classes/GUI/SnappingTableOf.h"
#include "Classes/GUI/TableViewNDataSource.h"
#include "Classes/GUI/TableViewNDelegate.h"

// A table whose cells grow between a normal and a selected size as they near
// the selection window at the start of the view, laid out by their displayed
// sizes. Releasing a drag selects the cell under the window's centre and,
// with the adjust flag, snaps it to the window (a short flick moves on by
// one cell). The cell of the select index is selected when it is made.
class TableViewN : public SnappingTableOf<TableViewN, TableViewNDataSource, TableViewNDelegate> {
public:
    // Not set up until initWithViewSize (scripts' new).
    TableViewN() = default;

    virtual int getSelectIndex() const { return m_selectIndex; }
    // Also puts the selection window at that index's place in a list of
    // normal-sized cells, with the selected size.
    virtual void setSelectIndex(int idx);
    virtual eng::Rect getSelectedRect() const { return m_selectedRect; }
    virtual void setSelectedRect(eng::Rect rect) { m_selectedRect = rect; }

    // The container's size; the content may travel until its far end meets
    // the far edge of the selection window.
    void setContentSize(eng::Size size) override;
    void _updateInset();

    void updateCellAtIndex(size_t idx) override;
    // Puts the selected cell at the start of the view (within the insets).
    void adjustCellPosition(bool animated) override;

protected:
    eng::Vec2 selectionCentre() const override;
    void layOutAfterScroll() override;

private:
    eng::Size normalSize();
    eng::Size selectedSize();
    // The first and last index of the cells the selection window reaches.
    std::pair<size_t, size_t> selectionRange();
    void magnify(size_t idx, size_t selStart, size_t selEnd);
    // The maximum container offset along the axis less the normal length
    // idx times, subtracted one at a time as a walk down the list would.
    float offsetBackBy(size_t idx);

    int m_selectIndex = -1;
    eng::Rect m_selectedRect;
    // offsetBackBy's values, for m_stepFrom and m_stepLength.
    std::vector<float> m_stepsBack;
    float m_stepFrom = 0;
    float m_stepLength = 0;
};
