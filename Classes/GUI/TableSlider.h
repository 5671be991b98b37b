#pragma once

namespace eng {
class Node;
class ScrollView;
} // namespace eng

// The scroll indicator of a table-view layer: a track node the script
// builds, a child of the layer, whose child of kPieceTag is the piece that
// follows the content offset along the track.
class TableSlider {
public:
    static constexpr int kSliderTag = 2;
    static constexpr int kSliderZOrder = 2;
    static constexpr int kPieceTag = 3;

    // Replaces the layer's slider with node: at the view's right edge less
    // offset for a vertical table, at its left edge otherwise, half-way up;
    // hidden while the table does not drag. A null node is reported (the
    // assertion "TableViewLayer:slider is null") and changes nothing; so
    // does a missing table.
    static void attach(eng::Node* layer, eng::ScrollView* table, eng::Node* node, float offset);
    // Moves the piece to the content offset's place between the minimum and
    // maximum offsets (the top of the track at the start of a top-down list);
    // nothing while the table does not drag or there is no piece. With
    // nothing to scroll the piece stays at the start.
    static void update(eng::Node* layer, eng::ScrollView* table);
};
