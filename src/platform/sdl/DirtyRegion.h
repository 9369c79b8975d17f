#pragma once
// The part of the canvas that has to be drawn again: the boxes of what
// appeared, went or changed between two frames, gathered into a few larger
// boxes. Each box is drawn afresh on its own, so boxes may overlap (that only
// costs time); what matters is that there are few of them and that they do
// not cover much more than was asked for, since software drawing costs by the
// pixel and every box costs one pass over the frame's draw calls.
#include <cstddef>
#include <vector>

namespace platform {

// Whole pixels, x0 and y0 inside, x1 and y1 just outside.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long Area() const { return Empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    bool Intersects(const PixelBox& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    bool Contains(const PixelBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
    PixelBox United(const PixelBox& o) const;
    PixelBox Intersected(const PixelBox& o) const;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class DirtyRegion {
  public:
    // Two boxes become one when that adds no more than this many pixels that
    // were not asked for: about what a pass over the draw calls costs.
    static constexpr long MERGE_SLACK = 64 * 64;
    // More boxes than this are joined, cheapest first.
    static constexpr std::size_t MAX_BOXES = 24;

    DirtyRegion(int width, int height) : bounds_{0, 0, width, height} {}

    // Clipped to the canvas; empty boxes are dropped.
    void Add(PixelBox box);
    void Clear() { boxes_.clear(); }
    bool Empty() const { return boxes_.empty(); }
    const std::vector<PixelBox>& Boxes() const { return boxes_; }
    // The pixels the boxes cover, counting overlaps twice (what drawing them costs).
    long Area() const;

  private:
    static long MergeCost(const PixelBox& a, const PixelBox& b);
    void Absorb(std::size_t at);

    PixelBox bounds_;
    std::vector<PixelBox> boxes_;
};

}  // namespace platform
