// A spatial index of a node's many children, so that drawing a node with thousands of children
// inside a scroll view (a large board) visits only those in view: the cost of a frame follows
// what is on screen, not the size of the board.
//
// Children whose drawing is known to stay inside a rectangle of their own (sprites without
// children) are binned by their bounds in the parent's space; every other child is always
// visited. The index is rebuilt after the child list changes; a child that moves or changes size
// meanwhile is visited whatever the view until the next rebuild (and when many have changed, the
// index is rebuilt).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace ember {

class Node;

class ChildGrid {
public:
    // Nodes with fewer children are visited whole: a grid would cost more than it saves.
    static constexpr size_t kMinChildren = 128;

    // The child list changed (added, removed, reordered): the index is rebuilt at next use.
    void invalidate() { valid_ = false; }
    // A child's bounds changed.
    void childChanged(Node* child);

    // Indices into `children`, in their order, of every child that may draw inside `view`
    // (parent space). The list is kept until the next call.
    const std::vector<uint32_t>& query(const std::vector<std::shared_ptr<Node>>& children, const Rect& view);

private:
    void rebuild(const std::vector<std::shared_ptr<Node>>& children);
    // The cells a rectangle (parent space) covers, clamped to the grid: columns c0..c1, rows r0..r1.
    void cellRange(const Rect& r, int& c0, int& c1, int& r0, int& r1) const;

    bool valid_ = false;
    Rect area_;
    int cols_ = 0, rows_ = 0;
    float cellW_ = 1, cellH_ = 1;
    std::vector<uint32_t> cellStart_, cellItems_;  // the children of cell k: items [start[k], start[k + 1])
    std::vector<uint32_t> always_;                 // not binned: visited whatever the view
    std::vector<uint32_t> loose_;                  // binned, but changed since: visited whatever the view
    std::vector<Rect> bounds_;                     // per child: its bounds at the rebuild
    std::vector<uint32_t> seen_;                   // per child: the query that last took it
    uint32_t queryId_ = 0;
    size_t binned_ = 0;
    std::vector<uint32_t> result_;
};

}  // namespace ember
