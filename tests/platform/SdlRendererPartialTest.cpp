// Drawing only what changed between frames must come to the same picture as
// drawing every frame whole, on the canvas and in the window, whatever moves,
// appears, goes, turns, scales, fades or changes order.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "common/XServer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlRenderer.h"

#ifdef BL_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

using namespace platform;

namespace {

// An opaque background with detail everywhere, so a box drawn in the wrong
// place shows.
const std::string BACKGROUND_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="108" height="192" viewBox="0 0 108 192">)"
    R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">)"
    R"(<stop offset="0" stop-color="#203060"/><stop offset="1" stop-color="#c08040"/></linearGradient></defs>)"
    R"svg(<rect width="108" height="192" fill="url(#g)"/>)svg"
    R"(<path d="M0 20 L108 60 M0 90 L108 40 M20 0 L80 192" stroke="#ffffff" stroke-width="1.3"/></svg>)";
// Soft edges and see-through parts.
const std::string BADGE_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
    R"(<circle cx="50" cy="50" r="44" fill="#e04020" fill-opacity="0.8" stroke="#ffe040" stroke-width="7"/>)"
    R"(<rect x="30" y="30" width="40" height="40" fill="#2060ff"/></svg>)";

using Pixels = std::vector<unsigned>;

struct Frames {
    std::vector<Pixels> canvas, window;
    std::vector<long> drawnPixels;
};

// The pictures a real X server shows, read back from it: what the player
// sees, whatever SDL believes it sent.
class ScreenReader {
  public:
    explicit ScreenReader(const std::string& display) {
#ifdef BL_HAVE_X11
        display_ = XOpenDisplay(display.c_str());
#else
        (void)display;
#endif
    }
    ~ScreenReader() {
#ifdef BL_HAVE_X11
        if (display_) XCloseDisplay(display_);
#endif
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool Ok() const {
        return display_ != nullptr;
    }
    // The whole screen as 0x00RRGGBB rows.
    bool Read(std::vector<unsigned>& pixels) {
#ifdef BL_HAVE_X11
        const ::Window root = DefaultRootWindow(display_);
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, root, &a)) return false;
        XImage* image = XGetImage(display_, root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image) return false;
        pixels.resize(static_cast<size_t>(a.width) * a.height);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const auto channel = [p](unsigned long mask) {
                    if (!mask) return 0u;
                    int shift = 0;
                    while (!((mask >> shift) & 1)) ++shift;
                    return static_cast<unsigned>(((p & mask) >> shift) * 255 / (mask >> shift));
                };
                pixels[static_cast<size_t>(y) * a.width + x] = channel(image->red_mask) << 16 |
                                                               channel(image->green_mask) << 8 |
                                                               channel(image->blue_mask);
            }
        XDestroyImage(image);
        return true;
#else
        (void)pixels;
        return false;
#endif
    }

  private:
#ifdef BL_HAVE_X11
    Display* display_ = nullptr;
#else
    void* display_ = nullptr;
#endif
};

enum class Video { Offscreen, X };

// (render driver, window width, window height, video driver)
class SdlRendererPartialTest : public ::testing::TestWithParam<std::tuple<const char*, int, int, Video>> {
  protected:
    static constexpr int FRAMES = 24;

    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (std::get<3>(GetParam()) == Video::X) {
            if (!server_) server_ = std::make_unique<XServer>("1000x1100x24");
            if (!server_->Ok()) GTEST_SKIP() << "no X server to test in: " << server_->Why();
            screen_ = std::make_unique<ScreenReader>(server_->Display());
            if (!screen_->Ok()) GTEST_SKIP() << "this build cannot read an X screen back (no Xlib)";
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("DISPLAY", server_->Display().c_str(), 1);
        } else {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        const char* driver = std::get<0>(GetParam());
        if (*driver) {
            setenv("SDL_RENDER_DRIVER", driver, 1);
        } else {
            unsetenv("SDL_RENDER_DRIVER");
        }
        SdlOptions options;
        options.audio = false;
        options.windowWidth = std::get<1>(GetParam());
        options.windowHeight = std::get<2>(GetParam());
        std::string error;
        auto made = MakeSdlBackend(options, &error);
        ASSERT_TRUE(made) << error;
        backend_ = std::move(*made);
        renderer_ = dynamic_cast<SdlRenderer*>(backend_.renderer.get());
        ASSERT_NE(renderer_, nullptr);
        // Xvfb has no GPU: its OpenGL is a software rasteriser.
        if (screen_) {
            EXPECT_TRUE(renderer_->DrawsInSoftware()) << "the cheapest renderer picked";
        }
        background_ = renderer_->LoadSvg(BACKGROUND_SVG, CANVAS_WIDTH, CANVAS_HEIGHT);
        badge_ = renderer_->LoadSvg(BADGE_SVG, 120, 120);
        ASSERT_NE(background_, 0);
        ASSERT_NE(badge_, 0);
    }
    void TearDown() override {
        backend_ = {};
        screen_.reset();
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("DISPLAY");
    }

    // Frame k of a little scene: most of it stands still while a few things
    // move a little, so most frames change in a small part of the canvas.
    void Frame(int k) {
        Renderer& r = *renderer_;
        const float t = static_cast<float>(k);
        r.BeginFrame(Color::Rgb(0x000000));
        r.DrawTexture(background_, {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT}, 0, {});
        // Standing still, crossed by things that move.
        r.FillRoundedRect({60, 300, 960, 260}, 40, Color::Rgb(0x102030, 0.5f));
        r.DrawTexture(badge_, {400, 330, 170, 150}, 0, {});  // scaled, never moving
        r.DrawText("STEADY", {540, 700}, {64, true, TextAlign::Center}, Color::Rgb(0xffe080));
        // Moving, scaling, turning, fading.
        r.DrawTexture(badge_, {100 + 23 * t, 380, 120, 120}, 0, {});
        r.DrawTexture(badge_, {700, 200 + 11 * t, 120 + 3 * t, 120 + 2 * t}, 0, {});
        r.DrawTexture(badge_, {300, 900, 120, 120}, 7.5f * t, {});
        r.DrawTexture(badge_, {240, 1000, -120, 120}, 0, Color{1, 1, 1, 0.3f + 0.02f * t});
        r.FillCircle({200 + 9 * t, 1200}, 40 + 0.7f * t, Color{1, 1, 1, std::max(0.f, 0.9f - 0.03f * t)});
        r.DrawText(std::to_string(1000 + 37 * k), {900, 1500}, {48, false, TextAlign::Right},
                   Color::Rgb(0xffffff));
        // Appearing and going.
        if (k % 5 < 2) r.FillRect({500, 1600, 200, 90}, Color::Rgb(0x30c050));
        if (k % 7 == 3) r.DrawTexture(badge_, {820, 1650, 120, 120}, 0, {});
        // Two overlapping calls trading places.
        const Rect a{150, 1700, 200, 120}, b{250, 1740, 200, 120};
        if (k % 4 < 2) {
            r.FillRect(a, Color::Rgb(0xd03030));
            r.FillRect(b, Color::Rgb(0x3030d0));
        } else {
            r.FillRect(b, Color::Rgb(0x3030d0));
            r.FillRect(a, Color::Rgb(0xd03030));
        }
        // A dimming veil over everything, for a few frames, under a panel.
        if (k >= 16 && k < 20) {
            r.FillRect({0, 0, CANVAS_WIDTH, CANVAS_HEIGHT}, Color{0, 0, 0, 0.6f});
            r.FillRoundedRect({140, 700, 800, 500}, 36, Color::Rgb(0xf0f0f0));
            r.DrawTexture(badge_, {470 + 2 * t, 800, 140, 140}, 0, {});
        }
        r.EndFrame();
    }

    Frames Play(bool partial) {
        renderer_->SetPartialRedraw(partial);
        Frames run;
        for (int k = 0; k < FRAMES; ++k) {
            Frame(k);
            run.drawnPixels.push_back(renderer_->LastDrawnPixels());
            run.canvas.emplace_back();
            EXPECT_TRUE(renderer_->ReadCanvas(run.canvas.back()));
            Pixels window;
            int w = 0, h = 0;
            if (screen_ ? screen_->Read(window) : renderer_->ReadWindow(window, w, h))
                run.window.push_back(std::move(window));
        }
        return run;
    }

    // The largest difference in any channel, and how many pixels differ by
    // more than a rounding step or two.
    static std::pair<int, long> Difference(const Pixels& a, const Pixels& b) {
        int worst = 0;
        long off = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            int d = 0;
            for (int shift = 0; shift < 32; shift += 8)
                d = std::max(d, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                         static_cast<int>((b[i] >> shift) & 0xff)));
            worst = std::max(worst, d);
            if (d > 3) ++off;
        }
        return {worst, off};
    }

    static inline std::unique_ptr<XServer> server_;
    std::unique_ptr<ScreenReader> screen_;
    Backend backend_;
    SdlRenderer* renderer_ = nullptr;
    TextureId background_ = 0, badge_ = 0;
};

TEST_P(SdlRendererPartialTest, DrawingOnlyTheChangesGivesThePictureOfDrawingItAll) {
    const Frames partial = Play(true);
    const Frames whole = Play(false);
    ASSERT_EQ(partial.canvas.size(), whole.canvas.size());
    const long canvas = static_cast<long>(CANVAS_WIDTH) * CANVAS_HEIGHT;
    int smallFrames = 0;
    for (int k = 1; k < FRAMES; ++k) {
        if (partial.drawnPixels[k] < canvas / 2) ++smallFrames;
        EXPECT_EQ(whole.drawnPixels[k], canvas) << "frame " << k;
        const auto [worst, off] = Difference(partial.canvas[k], whole.canvas[k]);
        EXPECT_LE(worst, 3) << "canvas, frame " << k << " (" << off << " pixels off)";
    }
    EXPECT_GE(smallFrames, FRAMES / 2) << "most frames are drawn in part";
    if (screen_) {
        EXPECT_EQ(partial.window.size(), static_cast<size_t>(FRAMES)) << "every X screen read back";
    }
    ASSERT_EQ(partial.window.size(), whole.window.size());
    for (size_t k = 1; k < partial.window.size(); ++k) {
        const auto [worst, off] = Difference(partial.window[k], whole.window[k]);
        EXPECT_LE(worst, 3) << "window, frame " << k << " (" << off << " pixels off)";
    }
}

// The software renderer keeps the window's picture and copies only what
// changed into it, in a window at the canvas' own size, shrunk evenly, or
// shrunk by an odd ratio with bars; SDL's default renderer (OpenGL here)
// shows the whole canvas every time. In a real X server, the renderer the
// game picks by itself (software, where OpenGL draws on the CPU as it does
// in Xvfb) sends only the changed boxes to the screen.
INSTANTIATE_TEST_SUITE_P(Renderers, SdlRendererPartialTest,
                         ::testing::Values(std::make_tuple("software", 540, 960, Video::Offscreen),
                                           std::make_tuple("software", 617, 1000, Video::Offscreen),
                                           std::make_tuple("software", 1080, 1920, Video::Offscreen),
                                           std::make_tuple("", 540, 960, Video::Offscreen),
                                           std::make_tuple("", 540, 960, Video::X),
                                           std::make_tuple("", 617, 1000, Video::X)),
                         [](const auto& info) {
                             const char* driver = std::get<0>(info.param);
                             return std::string(*driver ? driver : "picked") + "_" +
                                    std::to_string(std::get<1>(info.param)) + "x" +
                                    std::to_string(std::get<2>(info.param)) +
                                    (std::get<3>(info.param) == Video::X ? "_X" : "_offscreen");
                         });

}  // namespace
