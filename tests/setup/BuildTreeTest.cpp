/*
 * Runs the real build tools on the tree that holds this test, then packs it as a Debian package
 * and plays a short script from the unpacked copy. Each command's exit code is checked before its
 * output is used, and the output is attached to failures. Package, unpacked root and game data all
 * go into a temporary folder, so nothing is installed on the machine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "e2e/RunGame.h"

namespace fs = std::filesystem;

// The set-up commands configure again on every run: with nothing changed,
// that must leave nothing to rebuild (the test command has just built the tree).
TEST(BuildTree, ConfiguringAgainLeavesNothingToRebuild) {
    const GameRun configure = RunCommand(std::string(BL_CMAKE) + " " + BL_BUILD_DIR);
    ASSERT_EQ(configure.exitCode, 0) << configure.output;
    const GameRun build = RunCommand(std::string(BL_CMAKE) + " --build " + BL_BUILD_DIR);
    ASSERT_EQ(build.exitCode, 0) << build.output;
    // A full rebuild would also exit with 0, so only ninja's own message shows that nothing was
    // out of date. This ties the test to the Ninja generator.
    EXPECT_NE(build.output.find("ninja: no work to do."), std::string::npos) << build.output;
}

// The Debian package holds the game, its content and art, the desktop entry
// and the icon, and depends on real packages of this system; unpacked into a
// scratch root it runs from there.
TEST(BuildTree, TheDebianPackageInstallsAndRuns) {
    TempDir dir;
    const GameRun pack = RunCommand("cd " + std::string(BL_BUILD_DIR) + " && " + BL_CPACK + " -G DEB -B " +
                                    dir.File("package"));
    ASSERT_EQ(pack.exitCode, 0) << pack.output;
    fs::path deb;
    // The file name is not known in full here, so the package is found by its ending; an empty
    // path afterwards means none was made.
    for (const auto& entry : fs::directory_iterator(dir.path / "package")) {
        if (entry.path().extension() == ".deb") deb = entry.path();
    }
    ASSERT_FALSE(deb.empty()) << pack.output;
    EXPECT_TRUE(deb.filename().string().starts_with("breachline_")) << deb;

    const GameRun depends = RunCommand("dpkg-deb -f " + deb.string() + " Depends");
    ASSERT_EQ(depends.exitCode, 0) << depends.output;
    for (const char* needed :
         {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-mixer-2.0-0", "libsqlite3-0",
          "libssl3", "libcurl4", "libfmt9", "fonts-dejavu-core"}) {
        EXPECT_NE(depends.output.find(needed), std::string::npos) << needed << " in " << depends.output;
    }
    std::istringstream list(depends.output);
    // Entries are separated by commas and may carry a version. From " libfmt9 (>= 9)" the stream
    // skips the space and takes "libfmt9", dropping the rest. For alternatives written "a | b"
    // only the first is looked up.
    for (std::string entry; std::getline(list, entry, ',');) {
        std::istringstream words(entry);
        std::string name;
        words >> name;
        EXPECT_EQ(RunCommand("dpkg-query -W " + name).exitCode, 0) << name << " is no package of this system";
    }

    const fs::path root = dir.path / "root";
    // This only extracts the files: it needs no root, runs no install scripts and does not check
    // dependencies.
    ASSERT_EQ(RunCommand("dpkg -x " + deb.string() + " " + root.string()).exitCode, 0);
    for (const char* file :
         {"usr/bin/breachline", "usr/share/breachline/content/game.json",
          "usr/share/breachline/art/weapon_01.svg", "usr/share/applications/breachline.desktop",
          "usr/share/icons/hicolor/scalable/apps/breachline.svg"}) {
        EXPECT_TRUE(fs::exists(root / file)) << file;
    }
    const std::string game = (root / "usr/bin/breachline").string();
    const GameRun version = RunCommand(game + " --version");
    EXPECT_EQ(version.exitCode, 0) << version.output;
    EXPECT_NE(version.output.find("breachline 0."), std::string::npos) << version.output;
    // The script buys once and then dumps the state as JSON, so the last check can see that the
    // unpacked game really played.
    const std::string script =
        dir.Write("play.txt", "wait 1\ntap @buy\nwait 1\ndump " + dir.File("state.json") + "\n");
    const GameRun run =
        RunCommand(game + " --verbose --headless --data-dir " + dir.File("data") + " --script " + script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // A copy that found its assets somewhere else could pass the other checks, so the folder it
    // reports must be the one inside the scratch root.
    EXPECT_NE(run.output.find("assets from " + (root / "usr/share/breachline").string()), std::string::npos)
        << run.output;
    EXPECT_FALSE(ReadJson(dir.File("state.json"))["cells"][0]["piece"].is_null()) << "the weapon bought";
}
