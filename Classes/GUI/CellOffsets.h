#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Where the cells of a list start along its axis: the running sums of the
// cell lengths, added one by one from index 0 in the same order a plain walk
// over the list adds them, so every start is bit for bit the walk's. The sums
// are kept between queries and re-added only from the first cell whose
// length was said to change (invalidateFrom), so a scroll that rescales a
// few cells re-adds only those few, and a lookup is a bisection.
//
// Lengths are asked of the function given, at most once per cell between
// invalidations; they may be negative or NaN (the answers are still the
// walk's, found by a linear scan instead of a bisection).
class CellOffsets {
public:
    using LengthOf = std::function<float(size_t idx)>;

    explicit CellOffsets(LengthOf lengthOf) : m_lengthOf(std::move(lengthOf)) {}

    // The sum of the lengths of cells 0 .. idx-1 (0 for idx 0).
    float startOf(size_t idx);
    // The first of `count` cells whose end (start + length) reaches `along`;
    // 0 for along <= 0, count - 1 when none does (or along is NaN), -1 for an
    // empty list. A point on a boundary belongs to the earlier cell.
    long indexAt(float along, size_t count);
    // The length of cell idx may have changed: the starts after it are added
    // again when next asked for.
    void invalidateFrom(size_t idx);
    void invalidateAll() { invalidateFrom(0); }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The last index whose start is known.
    size_t knownLast() const { return m_starts.size() - 1; }
    void addNext();
    long scanKnown(float along, size_t last) const;

    LengthOf m_lengthOf;
    // m_starts[k]: where cell k starts; m_starts[0] is always 0.
    std::vector<float> m_starts{0.0f};
    // The first k whose next start is not at or after its own (a negative or
    // NaN length), kNone while the known starts only grow.
    size_t m_firstDescent = kNone;
};
