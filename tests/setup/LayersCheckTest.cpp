/*
 * Writes small source trees into temporary folders, runs the layer check script on them and judges
 * it by exit code and message. The table covers includes between two folders in allowed and
 * forbidden directions; the other tests cover what the script passes over and a folder it does not
 * know. Only the includes matter, so the files hold nothing that would need compiling.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/RunGame.h"

namespace fs = std::filesystem;

namespace {

// scripts/check_layers.py over a small tree of the test's making.
GameRun CheckTree(const TempDir& tree, const std::vector<std::pair<std::string, std::string>>& files) {
    // Names are relative to the tree's root, and missing parent folders are made first, since
    // opening a file for writing does not create them.
    for (const auto& [name, text] : files) {
        fs::create_directories(fs::path(tree.File(name)).parent_path());
        std::ofstream(tree.File(name)) << text;
    }
    return RunCommand(std::string("python3 ") + BL_SOURCE_DIR + "/scripts/check_layers.py " +
                      tree.path.string());
}

TEST(LayersCheck, AnIncludeUpTheLayersFailsNamingItsFileAndLine) {
    struct Case {
        const char* what;
        std::string file;
        std::string includes;  // the header it includes, which exists
        bool fails;
    };
    const Case cases[] = {
        {"down a layer", "src/shell/Sound.cpp", "store/CPrefStore.h", false},
        {"up a layer", "src/store/CPrefStore.cpp", "shell/Sound.h", true},
        {"a feature to the home screen", "src/board/Weapon.cpp", "home/HomeController.h", true},
        {"a feature to a lower one", "src/firing/Wall.cpp", "board/Weapon.h", false},
        {"a feature to a higher one", "src/economy/Shop.cpp", "firing/Wall.h", true},
        {"the app to the home screen", "app/App.cpp", "home/HomeController.h", false},
        {"a sub-folder counts as its folder", "src/platform/sdl/Window.cpp", "shell/Sound.h", true},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh tree, so a forbidden include from an earlier case cannot make a
        // later one fail.
        const TempDir tree;
        // Includes are written relative to src/, so "shell/Sound.h" has to exist as
        // src/shell/Sound.h.
        const std::string header = "src/" + c.includes;
        const GameRun run = CheckTree(
            tree,
            {{header, "#pragma once\n"}, {c.file, "#include <vector>\n\n#include \"" + c.includes + "\"\n"}});
        EXPECT_EQ(run.exitCode != 0, c.fails) << c.what << "\n" << run.output;
        if (c.fails) {
            EXPECT_NE(run.output.find(c.file + ":3:"), std::string::npos) << c.what << "\n" << run.output;
        }
    }
}

TEST(LayersCheck, TheTestsAndForeignHeadersAreLeftAlone) {
    // The test file includes the home screen, and the json header is nowhere in the tree; neither
    // may count as an error.
    const TempDir tree;
    const GameRun run =
        CheckTree(tree, {{"src/home/HomeController.h", "#pragma once\n"},
                         {"src/store/Store.cpp", "#include \"nlohmann/json.hpp\"\n"},
                         {"tests/store/StoreTest.cpp", "#include \"home/HomeController.h\"\n"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(LayersCheck, AFolderOutsideTheLayersIsNamed) {
    const TempDir tree;
    // The header includes nothing, so the failure can only come from the folder it lies in.
    const GameRun run = CheckTree(tree, {{"src/misc/Stray.h", "#pragma once\n"}});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("src/misc/Stray.h"), std::string::npos) << run.output;
}

}  // namespace
