/*
 * Installs the build into a scratch prefix through the shell, checks that a handful of files
 * landed there, then plays a short script with the installed binary. The run is judged by its exit
 * code, its verbose output and the state file the script dumps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RunGame.h"

namespace fs = std::filesystem;

// `cmake --install` lays out a prefix the game runs from on its own: the
// binary finds its assets beside it, and the desktop entry and icon are there.
TEST(Install, TheInstalledGameRunsFromItsPrefix) {
    TempDir dir;
    const fs::path buildDir = fs::path(BL_BINARY).parent_path();
    const std::string prefix = dir.File("prefix");
    const std::string install =
        "cmake --install " + buildDir.string() + " --prefix " + prefix + " > /dev/null";
    // Fatal on failure, since everything below reads the prefix this command fills.
    ASSERT_EQ(std::system(install.c_str()), 0);
    for (const char* file :
         {"bin/breachline", "share/breachline/content/game.json", "share/breachline/art/weapon_01.svg",
          "share/applications/breachline.desktop", "share/icons/hicolor/scalable/apps/breachline.svg"}) {
        EXPECT_TRUE(fs::exists(fs::path(prefix) / file)) << file;
    }
    const std::string script = dir.Write("play.txt", "wait 1\ndump " + dir.File("state.json") + "\n");
    GameRun run;
    {
        // Stderr is folded into the pipe, so the asset line is found whichever stream carries it.
        const std::string command = prefix + "/bin/breachline --verbose --headless --data-dir " +
                                    dir.File("data") + " --script " + script + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        // A read of 0 bytes ends the loop, so the output is drained before pclose waits for the
        // exit status.
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
        run.exitCode = WEXITSTATUS(pclose(pipe));
    }
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("assets from " + prefix + "/share/breachline"), std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadJson(dir.File("state.json")).is_object());
}
