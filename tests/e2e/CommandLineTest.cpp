/*
 * Runs the game through RunGame and judges it by exit code and output alone: 0 for help and
 * version, 2 with a single line for a call that is refused.
 */
#include <gtest/gtest.h>

#include "RunGame.h"

TEST(CommandLine, HelpAndVersion) {
    const GameRun help = RunGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--headless"), std::string::npos);
    EXPECT_NE(help.output.find("--script"), std::string::npos);
    const GameRun version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("breachline"), std::string::npos);
}

TEST(CommandLine, BadInvocationsEndWithOneLineAndCode2) {
    TempDir dir;
    const std::string bad = dir.Write("bad.txt", "wait 1\ntap @nothing-here-at-all 1\n");
    const char* cases[] = {
        "--no-such-option",
        "--headless --script /no/such/file.txt",
        "--headless --script /",
        "--seed many",
        "--renderer glide",
        "--bot --policy greedy",
        "--headless",  // with no script it would never end
    };
    for (const char* args : cases) {
        // Names the arguments in a failure, since the cases share the same two checks.
        SCOPED_TRACE(args);
        const GameRun run = RunGame(std::string(args) + " --data-dir " + dir.File("data"));
        EXPECT_EQ(run.exitCode, 2);
        // Newlines are counted, so the message must end with one and nothing may follow it on a
        // second line.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    // With no display a player's run would go on where nobody sees it.
    const GameRun noDisplay =
        RunGame("--data-dir " + dir.File("data"), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(noDisplay.exitCode, 2);
    EXPECT_EQ(std::count(noDisplay.output.begin(), noDisplay.output.end(), '\n'), 1) << noDisplay.output;
    // The refusal must also tell the player which options do work without a display.
    EXPECT_NE(noDisplay.output.find("--headless --script FILE"), std::string::npos) << noDisplay.output;
    const GameRun parse = RunGame("--headless --data-dir " + dir.File("data") + " --script " + bad);
    EXPECT_EQ(parse.exitCode, 2);
    EXPECT_NE(parse.output.find(":2:"), std::string::npos) << "names the line: " << parse.output;
}
