// The changed boxes of a frame gathered into few larger ones: nothing asked
// for may be left out, and the boxes must stay few and tight.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/DirtyRegion.h"

using platform::DirtyRegion;
using platform::PixelBox;

namespace {

constexpr int W = 1080, H = 1920;

// True only when a single box holds the whole of it; a box covered jointly by two neighbours
// counts as uncovered.
bool Covered(const DirtyRegion& region, const PixelBox& box) {
    for (const PixelBox& b : region.Boxes())
        if (b.Contains(box)) return true;
    return false;
}

TEST(SdlDirtyRegionTest, BoxesAreCutToTheCanvasAndEmptyOnesDropped) {
    struct Case {
        PixelBox in;
        bool kept;
        PixelBox out;
    } cases[] = {
        {{-10, -5, 30, 40}, true, {0, 0, 30, 40}},
        {{1000, 1900, 1200, 2000}, true, {1000, 1900, W, H}},
        {{5, 5, 5, 50}, false, {}},
        {{50, 60, 40, 70}, false, {}},
        {{-50, 10, -1, 20}, false, {}},
        {{W, 0, W + 10, 10}, false, {}},
    };
    // Right and bottom edges are exclusive, so {W, 0, W + 10, 10} starts just past the last column
    // and leaves nothing.
    for (const Case& c : cases) {
        DirtyRegion region(W, H);
        region.Add(c.in);
        // Has to stop the test on a mismatch, since front() on an empty list is undefined.
        ASSERT_EQ(region.Empty(), !c.kept) << c.in.x0 << "," << c.in.y0;
        if (c.kept) {
            EXPECT_EQ(region.Boxes().front(), c.out);
        }
    }
}

TEST(SdlDirtyRegionTest, NeighboursAreJoinedAndDistantBoxesKeptApart) {
    DirtyRegion region(W, H);
    region.Add({100, 100, 180, 180});
    region.Add({185, 100, 260, 180});  // a few pixels to the right
    region.Add({900, 1700, 980, 1780});
    ASSERT_EQ(region.Boxes().size(), 2u);
    EXPECT_TRUE(Covered(region, {100, 100, 260, 180}));
    // The joined box also takes in the 5 px gap: 260 - 100 = 160 wide, 12800 + 6400 = 19200 pixels
    // in all.
    EXPECT_EQ(region.Area(), 160L * 80 + 80L * 80) << "nothing between the two far corners is drawn";
    region.Add({120, 120, 140, 140});  // already inside
    EXPECT_EQ(region.Boxes().size(), 2u);
}

TEST(SdlDirtyRegionTest, ManyScatteredBoxesStayFewAndEveryOneIsCovered) {
    std::mt19937 random(7);
    // Starts from -40 up to W or H inclusive give boxes cut by an edge and some wholly outside.
    std::uniform_int_distribution<int> x(-40, W), y(-40, H), size(1, 160);
    DirtyRegion region(W, H);
    std::vector<PixelBox> added;
    for (int i = 0; i < 300; ++i) {
        const int x0 = x(random), y0 = y(random);
        // Braces evaluate left to right, so width is drawn before height and the fixed seed
        // repeats the same boxes.
        const PixelBox box{x0, y0, x0 + size(random), y0 + size(random)};
        region.Add(box);
        // Kept as cut to the canvas, because the region never holds the part outside and Covered
        // would fail on it.
        added.push_back(box.Intersected({0, 0, W, H}));
    }
    EXPECT_LE(region.Boxes().size(), DirtyRegion::MAX_BOXES);
    for (const PixelBox& box : added)
        if (!box.Empty()) {
            EXPECT_TRUE(Covered(region, box)) << box.x0 << "," << box.y0;
        }
    for (const PixelBox& b : region.Boxes()) EXPECT_TRUE((PixelBox{0, 0, W, H}).Contains(b));
}

}  // namespace
