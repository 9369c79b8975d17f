#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "RunGame.h"

namespace fs = std::filesystem;

// The README's pictures are made by scripts through the test interface; this
// plays them all again and checks every picture comes out and shows a scene.
TEST(ScreenshotScripts, EveryPictureIsMadeAndNotBlank) {
    TempDir dir;
    const fs::path source = fs::path(BL_SOURCE_ASSETS).parent_path();
    const std::string command = (source / "scripts/screenshots.sh").string() + " " + dir.File("shots") + " " +
                                BL_BINARY + " > " + dir.File("log.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(dir.File("log.txt")).rdbuf();
    for (const char* name : {"fresh-start", "firing", "shop", "wheel", "offline", "full-board"}) {
        SCOPED_TRACE(name);
        const std::string png = dir.File(std::string("shots/") + name + ".png");
        SDL_Surface* raw = IMG_Load(png.c_str());
        ASSERT_NE(raw, nullptr) << IMG_GetError();
        SDL_Surface* image = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, 1080);
        EXPECT_EQ(image->h, 1920);
        std::set<uint32_t> colours;
        const auto* pixels = static_cast<const uint32_t*>(image->pixels);
        for (int y = 0; y < image->h; y += 8) {
            for (int x = 0; x < image->w; x += 8) colours.insert(pixels[y * (image->pitch / 4) + x]);
        }
        SDL_FreeSurface(image);
        EXPECT_GT(colours.size(), 50u) << "a blank or nearly blank picture";
    }
}
