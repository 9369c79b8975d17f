#include <gtest/gtest.h>

#include <cmath>

#include "platform/Letterbox.h"

namespace platform {
namespace {

struct Case {
    const char* name;
    int width, height;
    Rect viewport;
};

// Window sizes around the canvas' 9:16: the exact size, half and double,
// wider (bars left and right), taller (bars above and below), odd leftovers,
// degenerate and very large windows.
const Case CASES[] = {
    {"exact", 1080, 1920, {0, 0, 1080, 1920}},
    {"half", 540, 960, {0, 0, 540, 960}},
    {"double", 2160, 3840, {0, 0, 2160, 3840}},
    {"landscape", 1920, 1080, {656, 0, 608, 1080}},
    {"square", 1000, 1000, {218, 0, 563, 1000}},
    {"taller", 1080, 2400, {0, 240, 1080, 1920}},
    {"odd leftover", 541, 960, {0, 0, 540, 960}},
    {"narrow strip", 100, 1920, {0, 871, 100, 178}},
    {"tiny", 1, 1, {0, 0, 1, 1}},
    {"empty", 0, 0, {0, 0, 1, 1}},
    {"negative", -5, 300, {0, 149, 1, 2}},
    {"huge", 7680, 4320, {2625, 0, 2430, 4320}},
};

TEST(LetterboxTest, ViewportIsTheLargestCentredCanvasRectangle) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Letterbox box(c.width, c.height);
        EXPECT_EQ(box.Viewport(), c.viewport);
        const Rect v = box.Viewport();
        const int w = std::max(1, c.width), h = std::max(1, c.height);
        // Inside the window, centred to the pixel, and one side fills it.
        EXPECT_GE(v.x, 0);
        EXPECT_GE(v.y, 0);
        EXPECT_LE(v.x + v.w, w);
        EXPECT_LE(v.y + v.h, h);
        EXPECT_LE(std::abs((w - v.x - v.w) - v.x), 1);
        EXPECT_LE(std::abs((h - v.y - v.h) - v.y), 1);
        EXPECT_TRUE(v.w == w || v.h == h);
    }
}

TEST(LetterboxTest, CanvasCornersAndCentreRoundTrip) {
    const Vec2 points[] = {{0, 0},
                           {CANVAS_WIDTH, 0},
                           {0, CANVAS_HEIGHT},
                           {CANVAS_WIDTH, CANVAS_HEIGHT},
                           {CANVAS_WIDTH / 2.f, CANVAS_HEIGHT / 2.f},
                           {123.5f, 1777.25f}};
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Letterbox box(c.width, c.height);
        const Rect v = box.Viewport();
        // The canvas corners sit exactly on the viewport corners.
        EXPECT_EQ(box.ToWindow({0, 0}), (Vec2{v.x, v.y}));
        EXPECT_EQ(box.ToWindow({CANVAS_WIDTH, CANVAS_HEIGHT}), (Vec2{v.x + v.w, v.y + v.h}));
        for (Vec2 p : points) {
            const Vec2 back = box.ToCanvas(box.ToWindow(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f) << p.x << "," << p.y;
            EXPECT_NEAR(back.y, p.y, 1e-2f) << p.x << "," << p.y;
        }
    }
}

TEST(LetterboxTest, WindowCentreIsCanvasCentre) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        const Letterbox box(c.width, c.height);
        const Vec2 centre = box.ToCanvas({std::max(1, c.width) / 2.f, std::max(1, c.height) / 2.f});
        // Within the half pixel an odd leftover costs, in canvas pixels.
        const float slack = CANVAS_WIDTH / box.Viewport().w;
        EXPECT_NEAR(centre.x, CANVAS_WIDTH / 2.f, slack);
        EXPECT_NEAR(centre.y, CANVAS_HEIGHT / 2.f, slack);
    }
}

TEST(LetterboxTest, PointsInTheBarsLandOutsideTheCanvas) {
    const Letterbox wide(1920, 1080);
    EXPECT_LT(wide.ToCanvas({10, 540}).x, 0);
    EXPECT_GT(wide.ToCanvas({1910, 540}).x, CANVAS_WIDTH);
    const Letterbox tall(1080, 2400);
    EXPECT_LT(tall.ToCanvas({540, 10}).y, 0);
    EXPECT_GT(tall.ToCanvas({540, 2390}).y, CANVAS_HEIGHT);
    // The first pixel row of the viewport is already canvas.
    EXPECT_FLOAT_EQ(tall.ToCanvas({540, 240}).y, 0);
}

TEST(LetterboxTest, ScaleIsWindowPixelsPerCanvasPixel) {
    EXPECT_FLOAT_EQ(Letterbox(540, 960).Scale(), 0.5f);
    EXPECT_FLOAT_EQ(Letterbox(1920, 1080).Scale(), 1080.f / 1920.f);
    EXPECT_FLOAT_EQ(Letterbox(4320, 7680).Scale(), 4.f);
}

}  // namespace
}  // namespace platform
