/*
 * Turns cell lengths into running start positions on demand and searches them for the cell whose
 * end reaches a point. startOf and indexAt extend the sums through addNext; invalidateFrom cuts
 * them back, and lengths are asked again only for the part cut off.
 */
#include "Classes/GUI/CellOffsets.h"

#include <algorithm>
#include <cmath>

float CellOffsets::startOf(size_t idx) {
    while (knownLast() < idx)
        addNext();
    return m_starts[idx];
}

void CellOffsets::addNext() {
    size_t k = knownLast();
    float next = m_starts[k] + m_lengthOf(k);
    // The negated comparison also catches a NaN sum, which a plain less-than would miss.
    if (!(next >= m_starts[k]) && m_firstDescent == kNone) m_firstDescent = k;
    m_starts.push_back(next);
}

// The first cell index i <= last - 1 whose end m_starts[i + 1] reaches along,
// among the known starts; -1 when none of them does.
long CellOffsets::scanKnown(float along, size_t last) const {
    // Element i + 1 is the end of cell i: with starts 0, 10, 30, 60, along 30 finds element 2, so
    // cell 1.
    auto begin = m_starts.begin() + 1;
    auto end = m_starts.begin() + static_cast<long>(last) + 1;
    auto found = end;
    if (m_firstDescent == kNone || m_firstDescent >= last)
        found = std::lower_bound(begin, end, along);
    else
        found = std::find_if(begin, end, [along](float start) { return start >= along; });
    return found == end ? -1 : static_cast<long>(found - begin);
}

long CellOffsets::indexAt(float along, size_t count) {
    if (count == 0) return -1;
    long last = static_cast<long>(count) - 1;
    if (std::isnan(along)) return last;
    if (along <= 0) return 0;
    long found = scanKnown(along, std::min(knownLast(), count));
    if (found >= 0) return found;
    for (size_t k = knownLast(); k < count; ++k) {
        addNext();
        if (m_starts[k + 1] >= along) return static_cast<long>(k);
    }
    return last;
}

void CellOffsets::invalidateFrom(size_t idx) {
    if (idx >= knownLast()) return;
    // The start of idx itself stays, since it depends only on earlier lengths.
    m_starts.resize(idx + 1);
    if (m_firstDescent != kNone && m_firstDescent >= idx) m_firstDescent = kNone;
}
