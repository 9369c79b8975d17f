#include <gtest/gtest.h>

#include <filesystem>

#include "CanvasPicture.h"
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
        const auto picture = CanvasPicture::Load(png, 8);
        ASSERT_TRUE(picture) << IMG_GetError();
        EXPECT_EQ(picture->width, 1080);
        EXPECT_EQ(picture->height, 1920);
        EXPECT_GT(picture->colours, 50u) << "a blank or nearly blank picture";
    }
}
