/*
 * Gathers changed boxes into a short list that covers them all. Add clips a box, drops it if one
 * already listed contains it, and otherwise appends it and lets Absorb join cheap neighbours.
 * Above the limit it joins the cheapest pair, whatever the cost.
 */
#include "platform/sdl/DirtyRegion.h"

#include <algorithm>
#include <limits>

namespace platform {

PixelBox PixelBox::United(const PixelBox& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// Boxes that do not meet give inverted edges, which Empty() reports as empty and Area() counts as
// 0.
PixelBox PixelBox::Intersected(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// The pixels a joined box covers that neither box did.
long DirtyRegion::MergeCost(const PixelBox& a, const PixelBox& b) {
    // The overlap is added back because both areas include it. Two 10x10 boxes side by side with a
    // gap of 10 cost 300 - 100 - 100 + 0 = 100.
    return a.United(b).Area() - a.Area() - b.Area() + a.Intersected(b).Area();
}

void DirtyRegion::Add(PixelBox box) {
    box = box.Intersected(bounds_);
    if (box.Empty()) return;
    for (const PixelBox& b : boxes_)
        if (b.Contains(box)) return;
    boxes_.push_back(box);
    Absorb(boxes_.size() - 1);
    while (boxes_.size() > MAX_BOXES) {
        size_t bestA = 0, bestB = 1;
        long best = std::numeric_limits<long>::max();
        for (size_t a = 0; a < boxes_.size(); ++a)
            for (size_t b = a + 1; b < boxes_.size(); ++b)
                if (const long cost = MergeCost(boxes_[a], boxes_[b]); cost < best) {
                    best = cost;
                    bestA = a;
                    bestB = b;
                }
        boxes_[bestA] = boxes_[bestA].United(boxes_[bestB]);
        // bestB is always above bestA, so this erase does not shift bestA.
        boxes_.erase(boxes_.begin() + static_cast<long>(bestB));
        Absorb(bestA);
    }
}

// Joins the box at `at` with every box it is cheap to join with, and keeps
// going while the grown box finds more.
void DirtyRegion::Absorb(size_t at) {
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t k = 0; k < boxes_.size(); ++k) {
            if (k == at || MergeCost(boxes_[at], boxes_[k]) > MERGE_SLACK) continue;
            boxes_[at] = boxes_[at].United(boxes_[k]);
            boxes_.erase(boxes_.begin() + static_cast<long>(k));
            // Erasing an earlier box moves the grown one down a place.
            if (k < at) --at;
            grew = true;
            break;
        }
    }
}

long DirtyRegion::Area() const {
    long area = 0;
    for (const PixelBox& b : boxes_) area += b.Area();
    return area;
}

}  // namespace platform
