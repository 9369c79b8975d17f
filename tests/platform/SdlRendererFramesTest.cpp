// The SDL renderer's two ways of saving work: a frame that would come out
// exactly like the one on screen is not drawn again, and a large picture is
// rasterised in strips on worker threads. Neither may change what is seen.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlRenderer.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class SdlRendererFramesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void SetUp() override {
        SdlOptions options;
        options.audio = false;
        std::string error;
        auto made = MakeSdlBackend(options, &error);
        ASSERT_TRUE(made) << error;
        backend_ = std::move(*made);
        renderer_ = dynamic_cast<SdlRenderer*>(backend_.renderer.get());
        ASSERT_NE(renderer_, nullptr);
        shot_ = fs::temp_directory_path() / ("breachline-frames-" + std::to_string(getpid()) + ".png");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove(shot_, ec);
    }

    // The canvas as it stands, read back through a screenshot.
    struct Rgb {
        int r, g, b;
    };
    SDL_Surface* Shot() {
        EXPECT_TRUE(renderer_->SavePng(shot_.string()));
        SDL_Surface* loaded = IMG_Load(shot_.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }
    static Rgb At(SDL_Surface* s, int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    void Frame(Color fill) {
        renderer_->BeginFrame(Color::Rgb(0x000000));
        renderer_->FillRect({100, 100, 300, 300}, fill);
        renderer_->DrawText("score", {540, 900}, {60, true, TextAlign::Center}, Color::Rgb(0xffffff));
        renderer_->EndFrame();
    }

    Backend backend_;
    SdlRenderer* renderer_ = nullptr;
    fs::path shot_;
};

TEST_F(SdlRendererFramesTest, AFrameLikeTheOneShownIsNotDrawnAgainAndTheScreenKeepsIt) {
    Frame(Color::Rgb(0xff0000));
    ASSERT_EQ(renderer_->DrawnFrames(), 1);
    Frame(Color::Rgb(0xff0000));
    Frame(Color::Rgb(0xff0000));
    EXPECT_EQ(renderer_->DrawnFrames(), 1);
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(At(shot, 200, 200).r, 255) << "the picture is still there";
    SDL_FreeSurface(shot);

    Frame(Color::Rgb(0x0000ff));
    EXPECT_EQ(renderer_->DrawnFrames(), 2) << "any change is drawn";
    shot = Shot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(At(shot, 200, 200).b, 255);
    EXPECT_EQ(At(shot, 200, 200).r, 0);
    SDL_FreeSurface(shot);
}

TEST_F(SdlRendererFramesTest, ALargePictureMadeInStripsMatchesItsDocument) {
    // Bands 37 px tall (no multiple of any strip height) in three colours,
    // and a left and right half, in a document half the size it is drawn at:
    // a strip made from the wrong part of the document, or placed at the
    // wrong height, shows as a band out of place.
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="400" viewBox="0 0 400 400">)";
    const char* colours[] = {"#ff0000", "#00ff00", "#0000ff"};
    for (int band = 0; band * 37 < 800; ++band) {
        svg += "<rect x=\"0\" y=\"" + std::to_string(band * 18.5) +
               "\" width=\"200\" height=\"18.5\" fill=\"" + colours[band % 3] + "\"/>";
    }
    svg += R"(<rect x="200" y="0" width="200" height="400" fill="#ffffff"/></svg>)";
    const TextureId picture = renderer_->LoadSvg(svg, 800, 800);
    ASSERT_NE(picture, 0);
    renderer_->BeginFrame(Color::Rgb(0x000000));
    renderer_->DrawTexture(picture, {100, 100, 800, 800}, 0, {});
    renderer_->EndFrame();
    SDL_Surface* shot = Shot();
    ASSERT_NE(shot, nullptr);
    for (int y = 2; y < 800; y += 5) {
        if (y % 37 < 2 || y % 37 > 34) continue;  // the blended edge rows between bands
        const Rgb left = At(shot, 300, 100 + y);
        const int band = (y / 37) % 3;
        EXPECT_EQ(left.r > 128, band == 0) << "row " << y;
        EXPECT_EQ(left.g > 128, band == 1) << "row " << y;
        EXPECT_EQ(left.b > 128, band == 2) << "row " << y;
        const Rgb right = At(shot, 700, 100 + y);
        EXPECT_TRUE(right.r > 240 && right.g > 240 && right.b > 240) << "row " << y;
    }
    SDL_FreeSurface(shot);
}

// More art than the budget allows: pictures not drawn for a while are let
// go, and one drawn again comes back exactly as it was; what is on screen
// stays however long nothing moves.
TEST_F(SdlRendererFramesTest, PicturesLetGoForMemoryComeBackTheSame) {
    const auto picture = [](int k) {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
               "<rect width=\"10\" height=\"10\" fill=\"#" +
               std::to_string(100000 + 111111 * k) + "\"/><circle cx=\"" + std::to_string(1 + k) +
               "\" cy=\"5\" r=\"3\" fill=\"#ffffff\"/></svg>";
    };
    constexpr int PICTURES = 8;  // each the whole canvas: more than the budget together
    std::vector<TextureId> ids;
    for (int k = 0; k < PICTURES; ++k)
        ids.push_back(renderer_->LoadSvg(picture(k), CANVAS_WIDTH, CANVAS_HEIGHT));
    const auto show = [&](int k) {
        renderer_->BeginFrame(Color::Rgb(0x000000));
        renderer_->DrawTexture(ids[k], {0, 0, CANVAS_WIDTH, CANVAS_HEIGHT}, 0, {});
        renderer_->EndFrame();
    };
    std::vector<std::vector<unsigned>> first(PICTURES);
    for (int k = 0; k < PICTURES; ++k) {
        show(k);
        ASSERT_TRUE(renderer_->ReadCanvas(first[k]));
    }
    // Long enough for every picture but the last to count as unused.
    for (int frame = 0; frame < 1000; ++frame) show(PICTURES - 1);
    const long canvas = static_cast<long>(CANVAS_WIDTH) * CANVAS_HEIGHT;
    EXPECT_LT(renderer_->PicturePixels(), PICTURES * canvas) << "some were let go";
    EXPECT_GE(renderer_->PicturePixels(), canvas) << "the one on screen stays";
    for (int k = 0; k < PICTURES; ++k) {
        show(k);
        std::vector<unsigned> again;
        ASSERT_TRUE(renderer_->ReadCanvas(again));
        EXPECT_TRUE(again == first[k]) << "picture " << k;
    }
}

}  // namespace
