#include <gtest/gtest.h>

#include "RunGame.h"

TEST(HeadlessScript, PlaysTheScriptAndDumpsTheState) {
    TempDir dir;
    const std::string script = dir.Write("play.txt",
                                         "wait 2.5\n"
                                         "dump " + dir.File("a.json") + "\n"
                                         "pause\n"
                                         "clock +600\n"
                                         "wait 5\n"
                                         "resume\n"
                                         "wait 0.5\n"
                                         "dump " + dir.File("b.json") + "\n");
    const GameRun run =
        RunGame("--headless --start-time 1000000 --data-dir " + dir.File("data") + " --script " + script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto a = ReadJson(dir.File("a.json"));
    const auto b = ReadJson(dir.File("b.json"));
    ASSERT_TRUE(a.is_object());
    EXPECT_NEAR(a["time"]["game"].get<double>(), 2.5, 1e-6);
    EXPECT_NEAR(a["time"]["wall"].get<double>(), 1000002.5, 1e-6);
    EXPECT_NEAR(b["time"]["game"].get<double>(), 3.0, 1e-6) << "the game clock stands still while paused";
    EXPECT_NEAR(b["time"]["wall"].get<double>(), 1000000 + 3.0 + 600 + 5, 1e-6);
    EXPECT_TRUE(a["objects"].is_array());
    EXPECT_FALSE(a["objects"].empty());
}
