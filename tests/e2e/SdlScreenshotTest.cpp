#include <gtest/gtest.h>

#include "CanvasPicture.h"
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

    const auto picture = CanvasPicture::Load(png, 16);
    ASSERT_TRUE(picture) << IMG_GetError();
    EXPECT_EQ(picture->width, 1080);
    EXPECT_EQ(picture->height, 1920);
    EXPECT_GT(picture->colours, 4u) << "a blank or one-colour frame";
}
