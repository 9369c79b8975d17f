/*
 * Checks how the game treats its data folder: a second run goes on from the first, while a folder
 * held open elsewhere or impossible to create ends the run with code 1 and one line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RunGame.h"
#include "platform/KeyValueStore.h"

TEST(DataFolder, RestartKeepsTheGame) {
    TempDir dir;
    const std::string script = dir.Write("play.txt", "wait 1\ndump " + dir.File("state.json") + "\n");
    const std::string args = "--headless --data-dir " + dir.File("data") + " --script " + script;
    ASSERT_EQ(RunGame(args).exitCode, 0);
    const GameRun second = RunGame(args);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const auto state = ReadJson(dir.File("state.json"));
    // Both runs share the folder and enter the home scene once each: 1 + 1, stored as the text
    // "2".
    EXPECT_EQ(state["store"]["numof_enter_scene_Home"], "2");
}

TEST(DataFolder, ASecondCopyOnTheSameFolderIsRefused) {
    TempDir dir;
    // Must stay in scope until RunGame returns, as the open store is what holds the folder.
    auto held = platform::KeyValueStore::Open(dir.File("data"));  // another process holding the folder
    ASSERT_TRUE(held.store) << held.error;
    const std::string script = dir.Write("play.txt", "wait 1\n");
    const GameRun run = RunGame("--headless --data-dir " + dir.File("data") + " --script " + script);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

TEST(DataFolder, AFolderThatCannotBeMadeEndsWithCode1) {
    TempDir dir;
    // A path below a plain file can never become a folder, not even for root.
    const std::string file = dir.Write("not-a-folder", "x");
    const std::string script = dir.Write("play.txt", "wait 1\n");
    const GameRun run = RunGame("--headless --data-dir " + file + "/data --script " + script);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}
