/*
 * Checks saving the game to a file and loading it back, through the options page and through
 * SaveFile directly. An export writes the store's values to a file in the data folder; an import
 * checks that file, asks the player, keeps a backup and starts a new home scene on the values
 * read. The remaining tests cover files that are refused, keys that are left out and the daily
 * rotation of backups.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SessionFixture.h"
#include "store/SaveFile.h"

namespace {

using Dravik::SaveFile;
namespace fs = std::filesystem;

class SaveTools : public SessionFixture {
  protected:
    fs::path DataDir() { return SaveFile::DataDir(); }
    // Hides the fixture's own Coins() and reads the balance straight from the controller.
    float Coins() { return CurrencyController::GetBalance(CurrencyController::COIN); }
};

TEST_F(SaveTools, ThePageExportsAndImportsTheGame) {
    CurrencyController::CreditBalance(CurrencyController::COIN, 1000);
    OpenOptions();
    Tap("options.export");
    ASSERT_TRUE(fs::exists(DataDir() / SaveFile::FILE_NAME));
    EXPECT_EQ(Toasts().back(), std::string("Saved to ") + SaveFile::FILE_NAME + " in the game's data folder");
    const float exported = Coins();

    // Coins earned after the export must be gone once the file is imported.
    CurrencyController::CreditBalance(CurrencyController::COIN, 5000);
    Tap("options.import");
    Wait(0.6);
    Tap("yesno.yes");
    Wait(1);
    // A new home scene, on the game the file holds.
    ASSERT_NE(HomeController::instance, nullptr);
    EXPECT_FLOAT_EQ(Coins(), exported);
    EXPECT_TRUE(fs::exists(DataDir() / SaveFile::BACKUP_FOLDER / "before-import.json"));
}

TEST_F(SaveTools, ADamagedFileIsRefusedOnTheSpot) {
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the import reads it. Its text lacks the closing brace.
    std::ofstream(DataDir() / SaveFile::FILE_NAME) << "{\"game\": \"Breachline\"";
    const float coins = Coins();
    OpenOptions();
    Tap("options.import");
    Wait(0.2);
    EXPECT_EQ(Toasts().back(),
              std::string("Not imported: ") + SaveFile::FILE_NAME + " is not a save file (no JSON object)");
    EXPECT_FALSE(Dump()["dialogs"]["showing"]);
    EXPECT_FLOAT_EQ(Coins(), coins);
}

// A store edited by hand can hold keys no JSON text may: the save leaves
// them out rather than failing at every start.
TEST_F(SaveTools, AKeyThatIsNotUtf8IsLeftOutOfTheSave) {
    // In UTF-8 the byte e9 opens a sequence of three, and nothing follows it here.
    CPrefStore::SetString("caf\xe9", "1");
    CurrencyController::CreditBalance(CurrencyController::COIN, 1000);
    const auto text = SaveFile::ToText(SaveFile::FromStore(), GetApp().WallNow());
    const auto read = SaveFile::Read(text);
    // The streamed std::get would throw on a good result, but it is evaluated only when the
    // assertion fails.
    ASSERT_TRUE(std::holds_alternative<SaveFile::Contents>(read)) << std::get<std::string>(read);
    const auto& values = std::get<SaveFile::Contents>(read).values;
    EXPECT_TRUE(values.contains("coin"));
}

TEST_F(SaveTools, ThreeBackupsOneADay) {
    const double day = SaveFile::DAY;
    const double now = GetApp().WallNow();
    const fs::path dir = DataDir();
    // Clears backups made earlier in the session, so the first rotation is due.
    fs::remove_all(dir / SaveFile::BACKUP_FOLDER);
    EXPECT_TRUE(SaveFile::RotateBackups(dir, now));
    EXPECT_FALSE(SaveFile::RotateBackups(dir, now + 60)) << "one a day";
    CurrencyController::CreditBalance(CurrencyController::COIN, 77);
    const std::string coinsOnDay2 = CPrefStore::GetString("coin");
    // With the first one this makes five rotations for three places. The backup from before the 77
    // coins drops out, and number 1 is the one of day 4.
    for (int d = 1; d <= 4; ++d) EXPECT_TRUE(SaveFile::RotateBackups(dir, now + d * day));
    for (int i = 1; i <= SaveFile::BACKUPS; ++i) EXPECT_TRUE(fs::exists(SaveFile::BackupPath(dir, i))) << i;
    EXPECT_FALSE(fs::exists(SaveFile::BackupPath(dir, SaveFile::BACKUPS + 1)));
    auto newest = SaveFile::ReadFile(SaveFile::BackupPath(dir, 1));
    ASSERT_TRUE(std::holds_alternative<SaveFile::Contents>(newest));
    EXPECT_EQ(std::get<SaveFile::Contents>(newest).values.at("coin"), coinsOnDay2);
    EXPECT_DOUBLE_EQ(std::get<SaveFile::Contents>(newest).exportedAt, now + 4 * day);
    EXPECT_EQ(SaveFile::NewestBackup(dir), SaveFile::BackupPath(dir, 1));
}

}  // namespace
