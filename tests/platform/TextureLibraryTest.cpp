// Which textures the art library makes for the sizes a picture is shown at:
// the first size of each step exactly (so a picture that never changes size
// is copied unscaled), at most one more for the step, and never a texture
// smaller than what it is drawn at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "KeyValueStoreFixture.h"
#include "platform/TextureLibrary.h"
#include "platform/headless/HeadlessRenderer.h"

using namespace platform;

namespace {

class TextureLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(dir.Path() / "dot.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><circle cx="5" cy="5" r="4"/></svg>)";
    }
    Vec2 SizeOf(TextureId id) const { return renderer.TextureSize(id); }

    TempDataDir dir;
    HeadlessRenderer renderer;
    TextureLibrary library{renderer, dir.Path().string()};
};

TEST_F(TextureLibraryTest, TheFirstSizeOfAStepIsMadeExactlyAndSmallerOnesBorrowIt) {
    const TextureId first = library.Get("dot", 190, 190);
    EXPECT_EQ(SizeOf(first), (Vec2{190, 190}));
    EXPECT_EQ(library.Get("dot", 190, 190), first);
    EXPECT_EQ(library.Get("dot", 185, 189), first) << "a smaller size in the same step is drawn from it";
    EXPECT_EQ(renderer.TextureCount(), 1);
}

TEST_F(TextureLibraryTest, ALargerSizeInTheStepGetsTheStepsLargestOnceAndTheFirstStaysExact) {
    const TextureId first = library.Get("dot", 190, 190);
    const TextureId larger = library.Get("dot", 191, 190);
    EXPECT_NE(larger, first);
    EXPECT_EQ(SizeOf(larger), (Vec2{192, 192})) << "never drawn from a texture smaller than itself";
    EXPECT_EQ(library.Get("dot", 189, 189), larger);
    EXPECT_EQ(library.Get("dot", 190, 190), first) << "the exact one is still used at its own size";
    EXPECT_EQ(renderer.TextureCount(), 2);
}

TEST_F(TextureLibraryTest, APictureAnimatedInSizeMakesAtMostTwoTexturesPerStep) {
    // A pop-in from nothing to full size, a frame at a time, and back.
    std::set<TextureId> made;
    for (int size = 8; size <= 400; size += 3) made.insert(library.Get("dot", size, size));
    for (int size = 400; size >= 8; size -= 7) made.insert(library.Get("dot", size, size));
    // Steps of 8 px up to 64, 16 up to 256, 64 beyond: 8 + 12 + 3 steps.
    EXPECT_LE(renderer.TextureCount(), 2 * (8 + 12 + 3));
    for (int size = 8; size <= 400; size += 5) {
        const Vec2 got = SizeOf(library.Get("dot", size, size));
        EXPECT_GE(got.x, size) << size;
        EXPECT_LT(got.x, size + 64) << size;
    }
    EXPECT_EQ(made.count(0), 0u);
}

}  // namespace
