/*
 * Sorts a node's children into a uniform grid by their bounds and answers which of them a view
 * rectangle may show. A query first rebuilds the grid if it is invalid, then gathers the children
 * exempt from the grid, those reported changed since, and those in the cells under the view whose
 * stored bounds overlap it. Change reports only collect slots until there are too many, which
 * forces the next rebuild. Slots and results are indices into the child list, so they hold only
 * while that list keeps its order.
 */
#include "engine/scene/ChildGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace ember {

namespace {
// Bins per side at most, and the share of binned children that may change before a rebuild.
constexpr int kMaxCellsPerSide = 256;
constexpr size_t kLooseShare = 8;

bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
}  // namespace

// The flag on the node keeps a child from being listed twice; the rebuild clears it. With 1000
// binned children the limit is 125, so the 126th change invalidates the grid; below 520 the floor
// of 64 applies.
void ChildGrid::childChanged(Node* child) {
    if (!valid_ || child->gridLoose_ || child->gridSlot_ == Node::kNoGridSlot) return;
    child->gridLoose_ = true;
    loose_.push_back(child->gridSlot_);
    if (loose_.size() > std::max<size_t>(64, binned_ / kLooseShare)) valid_ = false;
}

void ChildGrid::rebuild(const std::vector<std::shared_ptr<Node>>& children) {
    valid_ = true;
    always_.clear();
    loose_.clear();
    cellItems_.clear();
    seen_.assign(children.size(), 0);
    queryId_ = 0;

    // Bounds in the parent's space of every child that draws inside a rectangle of its own.
    std::vector<Rect> bounds(children.size());
    std::vector<uint32_t> binned;
    binned.reserve(children.size());
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (uint32_t i = 0; i < children.size(); ++i) {
        Node* c = children[i].get();
        c->gridLoose_ = false;
        Size own;
        if (!c->children_.empty() || !c->drawSize(own)) {
            c->gridSlot_ = Node::kNoGridSlot;
            always_.push_back(i);
            continue;
        }
        c->gridSlot_ = i;
        const Rect b = c->nodeToParentTransform().boundsOf(own);
        // One infinite or NaN bound would spoil the area shared by all cells, and converting it to
        // a cell number would be undefined.
        if (!std::isfinite(b.minX()) || !std::isfinite(b.minY()) || !std::isfinite(b.maxX()) || !std::isfinite(b.maxY())) {
            c->gridSlot_ = Node::kNoGridSlot;
            always_.push_back(i);
            continue;
        }
        bounds[i] = b;
        binned.push_back(i);
        if (!any) {
            x0 = b.minX(), y0 = b.minY(), x1 = b.maxX(), y1 = b.maxY();
            any = true;
        } else {
            x0 = std::min(x0, b.minX()), y0 = std::min(y0, b.minY());
            x1 = std::max(x1, b.maxX()), y1 = std::max(y1, b.maxY());
        }
    }
    binned_ = binned.size();
    // Aims at about one cell per child: 1000 binned children give 32 by 32 cells.
    int side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(binned_)))), 1, kMaxCellsPerSide);
    cols_ = rows_ = side;
    // The minimum extent keeps the cell size above zero, so cellRange never divides by zero, even
    // with nothing binned.
    area_ = Rect(x0, y0, std::max(x1 - x0, 1e-3f), std::max(y1 - y0, 1e-3f));
    cellW_ = area_.size.width / static_cast<float>(cols_);
    cellH_ = area_.size.height / static_cast<float>(rows_);

    // Two passes: count per cell, then place (one array for all cells).
    cellStart_.assign(static_cast<size_t>(cols_ * rows_) + 1, 0);
    for (uint32_t i : binned) {
        int c0, c1, r0, r1;
        cellRange(bounds[i], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) ++cellStart_[static_cast<size_t>(r * cols_ + c) + 1];
    }
    // Counts were stored one place late, so the running sum yields start offsets: counts 2, 0, 3
    // are held as 0, 2, 0, 3 and become 0, 2, 2, 5, the last being the total.
    for (size_t k = 1; k < cellStart_.size(); ++k) cellStart_[k] += cellStart_[k - 1];
    cellItems_.resize(cellStart_.back());
    // Write cursors are a copy, because cellStart_ must keep the offsets for queries.
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (uint32_t i : binned) {
        int c0, c1, r0, r1;
        cellRange(bounds[i], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) cellItems_[fill[static_cast<size_t>(r * cols_ + c)]++] = i;
    }
    // Keep each child's bounds for the exact test of a query.
    bounds_ = std::move(bounds);
}

void ChildGrid::cellRange(const Rect& r, int& c0, int& c1, int& r0, int& r1) const {
    // Clamping puts a right edge lying on the area's border into the last column: with 4 columns
    // of width 25 from 0, x from 30 to 100 gives 1 and 4, cut to 3.
    c0 = std::clamp(static_cast<int>((r.minX() - area_.minX()) / cellW_), 0, cols_ - 1);
    c1 = std::clamp(static_cast<int>((r.maxX() - area_.minX()) / cellW_), 0, cols_ - 1);
    r0 = std::clamp(static_cast<int>((r.minY() - area_.minY()) / cellH_), 0, rows_ - 1);
    r1 = std::clamp(static_cast<int>((r.maxY() - area_.minY()) / cellH_), 0, rows_ - 1);
}

const std::vector<uint32_t>& ChildGrid::query(const std::vector<std::shared_ptr<Node>>& children, const Rect& view) {
    if (!valid_ || seen_.size() != children.size()) rebuild(children);
    result_.clear();
    if (++queryId_ == 0) {  // wrapped: every mark is stale
        std::fill(seen_.begin(), seen_.end(), 0);
        queryId_ = 1;
    }
    auto take = [&](uint32_t i) {
        if (seen_[i] == queryId_) return;
        seen_[i] = queryId_;
        result_.push_back(i);
    };
    for (uint32_t i : always_) take(i);
    for (uint32_t i : loose_) take(i);
    if (binned_ > 0 && overlaps(view, area_)) {
        int c0, c1, r0, r1;
        cellRange(view, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const size_t k = static_cast<size_t>(r * cols_ + c);
                for (uint32_t j = cellStart_[k]; j < cellStart_[k + 1]; ++j) {
                    const uint32_t i = cellItems_[j];
                    // A child spanning several cells, or already taken as loose, turns up here
                    // again; its mark keeps it single.
                    if (seen_[i] != queryId_ && overlaps(bounds_[i], view)) take(i);
                }
            }
    }
    // Drawing order is the children's order.
    std::sort(result_.begin(), result_.end());
    return result_;
}

}  // namespace ember
