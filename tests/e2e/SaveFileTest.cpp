// The saved game as a file: export, wipe, import and the same game comes
// back; every kind of bad file is refused with one line and nothing changed;
// the daily backups, and the offer of one when the store cannot be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "RunGame.h"
#include "platform/Crypto.h"

namespace {

constexpr const char* START = "--start-time 1798027200 --seed 7";

std::string Headless(const TempDir& dir, const std::string& data, const std::string& script) {
    return "--headless --data-dir " + dir.File(data) + " " + START + " --script " +
           dir.Write("script.txt", script);
}

nlohmann::json DumpOf(const TempDir& dir, const std::string& data) {
    const auto run = RunGame(Headless(dir, data, "wait 1\ndump " + dir.File(data + ".json") + "\n"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return ReadJson(dir.File(data + ".json"));
}

// A save text with its checksum made right again, as a careful forger would.
std::string Sealed(nlohmann::json document) {
    document.erase("checksum");
    document["checksum"] = "sha256:" + platform::Crypto::Sha256Hex(document.dump());
    return document.dump(2);
}

// A game past the guide, with walls broken and weapons on the board: played
// once for each build of the game by whichever test comes first (a lock keeps
// the tests that run beside it waiting) and copied by every test, since under
// the sanitizers one such game takes minutes.
std::filesystem::path PlayedGame(std::string& error) {
    namespace fs = std::filesystem;
    const fs::path binary = BL_BINARY;
    const fs::path cache = binary.parent_path() / "test-cache";
    const auto built =
        static_cast<unsigned long long>(fs::last_write_time(binary).time_since_epoch().count());
    const fs::path game = cache / ("save-file-game-" + std::to_string(built));
    fs::create_directories(cache);
    const int lock = open((cache / "save-file-game.lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        error = "cannot lock " + cache.string();
        if (lock >= 0) close(lock);
        return {};
    }
    if (!fs::exists(game / "played")) {
        for (const auto& old : fs::directory_iterator(cache))
            if (old.is_directory()) fs::remove_all(old.path());  // games of earlier builds
        const auto bot = RunGame("--bot --play 8m --seed 3 --data-dir " + (game / "a").string() + " --out " +
                                 (game / "bot").string());
        if (bot.exitCode == 0)
            std::ofstream(game / "played") << "";
        else
            error = bot.output;
    }
    close(lock);
    return error.empty() ? game / "a" : fs::path();
}

class SaveFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        const auto played = PlayedGame(error);
        ASSERT_TRUE(error.empty()) << error;
        std::filesystem::copy(played, dir.File("a"), std::filesystem::copy_options::recursive);
        const auto exported = RunGame("--export " + dir.File("save.json") + " --data-dir " + dir.File("a"));
        ASSERT_EQ(exported.exitCode, 0) << exported.output;
        save = ReadJson(dir.File("save.json"));
        ASSERT_TRUE(save.is_object());
    }
    TempDir dir;
    nlohmann::json save;
};

TEST_F(SaveFileTest, ExportWipeImportGivesTheSameGame) {
    EXPECT_EQ(save["game"], "Breachline");
    EXPECT_EQ(save["version"], 1);
    EXPECT_TRUE(save["values"]["coin"].is_string());  // plain values, readable
    EXPECT_TRUE(save["times"].contains("clock_seen"));
    const nlohmann::json before = DumpOf(dir, "a");

    // A wiped folder: a new game on it first, so there is something to replace.
    std::filesystem::remove_all(dir.File("a"));
    DumpOf(dir, "a");
    const auto imported = RunGame("--import " + dir.File("save.json") + " --data-dir " + dir.File("a"));
    ASSERT_EQ(imported.exitCode, 0) << imported.output;
    EXPECT_NE(imported.output.find("imported"), std::string::npos);
    const nlohmann::json after = DumpOf(dir, "a");
    EXPECT_EQ(after["store"], before["store"]);
    // The whole dump, but for what the process itself holds.
    nlohmann::json game = after, old = before;
    game.erase("memory");
    old.erase("memory");
    EXPECT_EQ(game, old);
}

TEST_F(SaveFileTest, ABadFileIsRefusedWithOneLineAndChangesNothing) {
    const std::string text = save.dump(2);
    nlohmann::json edited = save;
    edited["values"]["coin"] = "1e30";  // the checksum no longer matches
    nlohmann::json negative = save;
    negative["values"]["ruby"] = "-5";
    nlohmann::json flag = save;
    flag["values"]["merged_weapon"] = "7";
    nlohmann::json notANumber = save;
    notANumber["values"]["coin"] = "nan";
    nlohmann::json board = save;
    board["values"]["saved_list_weapons"] = "{\"weaponsList\":[";
    nlohmann::json newer = save;
    newer["version"] = 2;
    nlohmann::json foreign = save;
    foreign["game"] = "Another game";
    nlohmann::json misplaced = save;
    misplaced["values"]["speed_x2_time"] = "12";
    nlohmann::json typed = save;
    typed["values"]["coin"] = 150;
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"not JSON", "this is not a save", "not a save file"},
        {"cut short", text.substr(0, text.size() / 2), "not a save file"},
        {"edited by hand", edited.dump(2), "checksum"},
        {"no checksum",
         [&] {
             auto d = save;
             d.erase("checksum");
             return d.dump();
         }(),
         "no checksum"},
        {"another game", Sealed(foreign), "not a Breachline save"},
        {"a newer version", Sealed(newer), "newer version"},
        {"negative rubies", Sealed(negative), "'ruby'"},
        {"a flag of 7", Sealed(flag), "'merged_weapon'"},
        {"nan coins", Sealed(notANumber), "'coin'"},
        {"a broken board record", Sealed(board), "'saved_list_weapons'"},
        {"a time among the values", Sealed(misplaced), "wrong list"},
        {"a number where text belongs", Sealed(typed), "not text"},
    };
    const auto storeBefore = DumpOf(dir, "a")["store"];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run =
            RunGame("--import " + dir.Write("bad.json", c.text) + " --data-dir " + dir.File("a"));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("nothing was changed"), std::string::npos) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
    const auto missing = RunGame("--import " + dir.File("nowhere.json") + " --data-dir " + dir.File("a"));
    EXPECT_EQ(missing.exitCode, 1);
    // Nothing changed: the same store, apart from what the checking run itself
    // counted (one more start, the time it saw and played).
    auto storeAfter = DumpOf(dir, "a")["store"];
    auto expected = storeBefore;
    for (const char* key : {"clock_seen", "offline_earning_time", "numof_enter_scene_Home", "stat_played"}) {
        storeAfter.erase(key);
        expected.erase(key);
    }
    EXPECT_EQ(storeAfter, expected);
}

TEST_F(SaveFileTest, AStoreThatCannotBeReadOffersTheNewestBackup) {
    // The first start after the bot's run keeps the day's backup.
    DumpOf(dir, "a");
    const auto backup = ReadJson(dir.File("a/backups/backup-1.json"));
    ASSERT_TRUE(backup.is_object());
    std::ofstream(dir.File("a/prefs.sqlite3"), std::ios::trunc) << "not a database at all, just noise";
    std::filesystem::remove(dir.File("a/prefs.sqlite3-wal"));
    const auto run =
        RunGame(Headless(dir, "a",
                         "wait 1\ndump " + dir.File("asked.json") + "\ntap @yesno.yes\nwait 1\ndump " +
                             dir.File("restored.json") + "\n"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto asked = ReadJson(dir.File("asked.json"));
    EXPECT_TRUE(asked["dialogs"]["showing"]);
    const auto restored = ReadJson(dir.File("restored.json"));
    EXPECT_EQ(restored["store"]["coin"], backup["values"]["coin"]);
    EXPECT_EQ(restored["store"]["wall_level"], backup["values"]["wall_level"]);
}

}  // namespace
