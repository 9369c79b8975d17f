#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "RunGame.h"

// Under SDL's offscreen video driver the game draws a real frame with no
// display and writes it as a PNG of the canvas size.
TEST(Screenshot, IsAPngOfTheCanvasWithMoreThanOneColour) {
    TempDir dir;
    const std::string png = dir.File("shot.png");
    const GameRun run = RunGame("--data-dir " + dir.File("data") + " --screenshot " + png,
                                "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::ifstream in(png, std::ios::binary);
    std::string head(8, '\0');
    in.read(head.data(), 8);
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8));

    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* image = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 1080);
    EXPECT_EQ(image->h, 1920);
    std::set<uint32_t> colours;
    const auto* pixels = static_cast<const uint32_t*>(image->pixels);
    for (int y = 0; y < image->h; y += 16) {
        for (int x = 0; x < image->w; x += 16) colours.insert(pixels[y * (image->pitch / 4) + x]);
    }
    SDL_FreeSurface(image);
    EXPECT_GT(colours.size(), 4u) << "a blank or one-colour frame";
}
