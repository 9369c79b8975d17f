/*
 * Checks how the board is written to the store as a JSON record and rebuilt from it after a
 * restart. Saving lists weapons and crates with their cells and sockets, and keeps an earlier
 * record as a backup. Restoring puts pieces on their cells at once, starts socketed weapons one
 * after another and only then runs the check for time away. Tests prepare a board or store a
 * record by hand, restart, and look at the cells, the sockets, the record and the captured
 * warnings.
 */
#include <gtest/gtest.h>

#include <string>

#include "home/OfflineEarning.h"
#include "home/SessionFixture.h"
#include "store/SaveObject.h"

using Dravik::Utils;

namespace {

constexpr const char* KEY = HomeController::BOARD_KEY;
constexpr const char* BACKUP = HomeController::BOARD_BACKUP_KEY;

}  // namespace

class SavedBoardTest : public SessionFixture {
  protected:
    // The record as the store holds it now.
    SaveObject Stored(const char* key = KEY) {
        // An unreadable record is reported with its text, and an empty one is returned so that the
        // test can go on to its own checks.
        auto record = SaveObject::FromJson(CPrefStore::GetString(key));
        EXPECT_TRUE(record) << CPrefStore::GetString(key);
        return record ? *record : SaveObject{};
    }
    Weapon* WeaponIn(int socket) { return Socket(socket).socketWeapon.Get(); }
    size_t WarningsMentioning(const std::string& text) {
        size_t n = 0;
        // Counts lines that contain the text, not its occurrences: each comparison adds 0 or 1.
        for (const std::string& line : warnings_) n += line.find(text) != std::string::npos;
        return n;
    }
    void CaptureWarnings() {
        platform::Log::SetSink([this](platform::LogLevel level, const std::string& line) {
            if (level >= platform::LogLevel::Warning) warnings_.push_back(line);
        });
    }
    // The sink holds a pointer to this fixture, so it is removed first, before the session ends
    // and the fixture is destroyed.
    void TearDown() override {
        platform::Log::SetSink({});
        SessionFixture::TearDown();
    }
    std::vector<std::string> warnings_;
};

TEST_F(SavedBoardTest, TheRecordIsTheExactTextOfTheBoard) {
    // Levels in the record count from 1 while the fixture's weapon index counts from 0, so index 2
    // is stored as level 3. A socketIndex of -1 means that the weapon is in no socket.
    Put(2, {}, 2);
    SocketedAsMade(1, 4, 0);          // parked off the board, home cell 0
    Home().SpawnACrate(1, &Cell(3));  // a crate holding weapon index 1
    Home().SaveGame();
    // Its durability is taken from the live weapon, since this test sets no figures for it.
    const Weapon* parked = WeaponIn(1);
    ASSERT_NE(parked, nullptr);
    EXPECT_EQ(CPrefStore::GetString(KEY),
              "{\"weaponsList\":[{\"level\":3,\"durability\":25,\"shooting\":false,\"placeIndex\":2,"
              "\"socketIndex\":-1},"
              "{\"level\":5,\"durability\":" +
                  std::to_string(parked->durability) +
                  ",\"shooting\":true,\"placeIndex\":0,\"socketIndex\":1}],"
                  "\"cratesList\":[{\"weaponLevel\":2,\"placeIndex\":3}]}");
}

TEST_F(SavedBoardTest, ABoardComesBackAfterARestart) {
    Put(0, {}, 3);
    Put(1, {}, 3)->durability = 7;
    Home().SpawnACrate(1, &Cell(3));
    // SaveGame() is not called here, so the record has to be written without being asked for.
    Restart();
    ASSERT_NE(Cell(0).GetWeapon(), nullptr);
    EXPECT_EQ(Cell(0).GetWeapon()->level, 4);
    EXPECT_EQ(Cell(1).GetWeapon()->durability, 7);
    EXPECT_TRUE(Cell(2).IsEmpty());
    ASSERT_NE(Cell(3).GetCrate(), nullptr) << "a crate comes back as a crate";
    Wait(3.0 + 0.5 + 0.1);
    ASSERT_NE(Cell(3).GetWeapon(), nullptr) << "and opens by itself 3 s after the restore";
    EXPECT_EQ(Cell(3).GetWeapon()->level, 2);
}

TEST_F(SavedBoardTest, SocketedWeaponsRestartHalfASecondApartAndThenTheTimeAwayIsPaid) {
    for (int s = 0; s < 3; ++s) Socketed(s, {.speed = 0.5f, .earnings = 4, .maxDurability = 100}, s);
    Restart(1060);
    // Counts afresh at each call, since the sockets fill up one by one while time passes.
    const auto inSockets = [&] {
        int n = 0;
        for (int s = 0; s < 3; ++s) n += WeaponIn(s) != nullptr;
        return n;
    };
    EXPECT_EQ(inSockets(), 0);
    Wait(0.05);
    EXPECT_EQ(inSockets(), 1) << "the first starts on the next frame";
    Wait(0.5);
    EXPECT_EQ(inSockets(), 2) << "0.5 s later the second";
    Wait(0.5);
    EXPECT_EQ(inSockets(), 3) << "1.0 s: the third";
    // The waits so far add up to 1.05 s, so this one stops at 1.4 s and the next at 1.55 s, on
    // either side of the check at 1.5 s.
    Wait(1.4 - 1.05);
    EXPECT_FALSE(Open("offline")) << "the check waits for the last weapon";
    Wait(0.15);
    EXPECT_TRUE(Open("offline")) << "the check runs at 1.5 s, with every socket counted";
    EXPECT_GT(Home().offEarning->value, 0.f);
}

TEST_F(SavedBoardTest, ABonusSocketWeaponWhoseTimeRanOutComesBackOnItsCell) {
    Bonus().UnlockSocket();
    Weapon* w = Socketed(4, {}, 2);
    ASSERT_TRUE(w->shooting);
    // Saved nearly worn out, so a full durability after the restart can only come from the
    // restore.
    w->durability = 3;
    Home().SaveGame();
    // Must follow the save: the record still says the weapon is shooting, while the time stored
    // for its socket lies one second in the past.
    CUtils::SetActionTime("bonus_slot", CUtils::GetCurrentTime() - 1);  // the socket closed meanwhile
    Restart();
    Weapon* back = Cell(2).GetWeapon();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->durability, back->maxDurability) << "a full top-up";
    // Longer than the stagger of a restart, so a weapon that was merely waiting would have started
    // by now.
    Wait(1.0);
    EXPECT_FALSE(back->shooting);
    EXPECT_EQ(WeaponIn(4), nullptr);
    Home().SaveGame();
    EXPECT_EQ(Stored().weaponsList.at(0).socketIndex, 4) << "its socket stays named, not shooting";
    EXPECT_FALSE(Stored().weaponsList.at(0).shooting);
}

TEST_F(SavedBoardTest, ABonusSocketWeaponStillOpenStartsAgain) {
    Bonus().UnlockSocket();
    Socketed(4, {}, 2);
    // The socket's time has not run out here, so the weapon starts on the next frame. In this
    // socket it also keeps its cell, unlike a weapon in a plain socket, which is parked off the
    // board.
    Restart();
    Wait(0.05);
    ASSERT_NE(WeaponIn(4), nullptr);
    EXPECT_EQ(WeaponIn(4), Cell(2).GetWeapon()) << "it fires from its cell";
}

TEST_F(SavedBoardTest, ASocketedWeaponAndTheWeaponNowOnItsHomeCellBothComeBack) {
    // Both weapons are recorded with cell 0 as their place. They do not collide, because the first
    // returns to its socket and leaves the cell to the second.
    SocketedAsMade(0, 2, 0);
    Put(0, {}, 5);  // cell 0 is free again: the first one left for its socket
    Restart();
    Wait(0.1);
    ASSERT_NE(WeaponIn(0), nullptr);
    EXPECT_EQ(WeaponIn(0)->level, 3);
    ASSERT_NE(Cell(0).GetWeapon(), nullptr);
    EXPECT_EQ(Cell(0).GetWeapon()->level, 6);
}

// A purchase writes the balance to disk at once; the weapon paid for must be
// on disk with it, or a crash loses it.
TEST_F(SavedBoardTest, APaidWeaponIsOnDiskWithTheCoinsThatPaidForIt) {
    const float before = Coins();
    Tap("buy");
    ASSERT_LT(Coins(), before);
    Wait(App::FRAME);  // the frame in which the weapon was placed is over
    // Compared as text in the store's own format, which avoids rounding differences.
    EXPECT_EQ(OnDisk("coin"), CPrefStore::FloatToText(Coins()));
    const auto onDisk = SaveObject::FromJson(OnDisk(KEY));
    ASSERT_TRUE(onDisk) << "the board record reached the disk with the debit";
    ASSERT_EQ(onDisk->weaponsList.size(), 1u);
    EXPECT_EQ(onDisk->weaponsList[0].level, 1);
}

TEST_F(SavedBoardTest, AnUnchangedBoardIsNotWrittenAgain) {
    Put(0);
    Home().SaveGame();
    // Works because SaveGame() compares the board with what it last wrote, not with what the store
    // holds now.
    CPrefStore::SetString(KEY, "sentinel");  // what a rewrite would replace
    Home().SaveGame();
    EXPECT_EQ(CPrefStore::GetString(KEY), "sentinel");
}

// A save during the restart's stagger, before a socketed weapon has started:
// it must neither drop out of the record nor come back parked and idle.
TEST_F(SavedBoardTest, ASaveDuringTheStaggerKeepsTheWaitingWeaponsShooting) {
    for (int s = 0; s < 3; ++s) SocketedAsMade(s, 1, s);
    Restart();
    Wait(0.05);  // the first has started, two are still waiting
    // Saves through the store and not through Home(), at a moment when only one socket is filled.
    // The record must still list all three weapons as shooting.
    CPrefStore::Save();
    const SaveObject mid = Stored();
    ASSERT_EQ(mid.weaponsList.size(), 3u) << CPrefStore::GetString(KEY);
    for (const WeaponObject& w : mid.weaponsList) EXPECT_TRUE(w.shooting) << "socket " << w.socketIndex;
    Restart();
    // Enough for all three, the last of which starts at 1.0 s.
    Wait(1.1);
    for (int s = 0; s < 3; ++s) {
        ASSERT_NE(WeaponIn(s), nullptr) << "socket " << s;
        EXPECT_TRUE(WeaponIn(s)->shooting);
    }
}

TEST_F(SavedBoardTest, APlainSocketWeaponSavedIdleIsStartedNotLost) {
    // In a plain socket a weapon is off the board, so "not shooting" would leave it nowhere. The
    // restore starts it in spite of the flag and keeps its durability of 9.
    RestartWithStored(
        KEY, R"({"weaponsList":[{"level":2,"durability":9,"shooting":false,"placeIndex":1,"socketIndex":0}],)"
             R"("cratesList":[]})");
    Wait(0.1);
    ASSERT_NE(WeaponIn(0), nullptr) << "without the mend it would sit parked off the board, never started";
    EXPECT_TRUE(WeaponIn(0)->shooting);
    EXPECT_EQ(WeaponIn(0)->durability, 9);
}

// Every paying shot wears a weapon: the backup follows changes of pieces only,
// and then holds the record as last written, wear and all.
TEST_F(SavedBoardTest, WearAloneLeavesTheBackupAndAChangeOfPiecesMovesIt) {
    Put(0, {}, 2);
    Home().SaveGame();
    Weapon* worn = Put(1, {}, 3);
    // The second weapon is a change of pieces, so the record from before it, with one weapon,
    // becomes the backup.
    Home().SaveGame();
    ASSERT_EQ(Stored(BACKUP).weaponsList.size(), 1u);
    worn->durability = 7;
    Home().SaveGame();
    EXPECT_EQ(Stored(BACKUP).weaponsList.size(), 1u) << "wear alone leaves the backup";
    EXPECT_EQ(Stored().weaponsList.at(1).durability, 7) << "the record itself has the wear";
    // The backup takes the record as last written: two weapons, the second worn to 7, and not yet
    // this third one.
    Put(2, {}, 4);
    Home().SaveGame();
    const SaveObject backup = Stored(BACKUP);
    ASSERT_EQ(backup.weaponsList.size(), 2u) << "a new piece moves the backup on";
    EXPECT_EQ(backup.weaponsList.at(1).durability, 7);
}

TEST_F(SavedBoardTest, ARecordThatCannotBeReadComesBackFromItsBackup) {
    Put(0, {}, 2);
    Home().SaveGame();
    Put(1, {}, 3);
    Home().SaveGame();  // the first record is now the backup
    ASSERT_EQ(Stored(BACKUP).weaponsList.size(), 1u);
    CaptureWarnings();
    struct Case {
        const char* what;
        const char* stored;
        bool raw;  // stored as it is, not enciphered
    };
    const Case cases[] = {
        {"not JSON", "{\"weaponsList\":[{\"lev", false},
        {"does not decipher", "bm90IGEgY2lwaGVy", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that the count of one below belongs to this restart alone.
        warnings_.clear();
        RestartWithStored(KEY, c.stored, c.raw);
        ASSERT_NE(Cell(0).GetWeapon(), nullptr) << "restored from the backup";
        EXPECT_EQ(Cell(0).GetWeapon()->level, 3);
        EXPECT_TRUE(Cell(1).IsEmpty());
        EXPECT_EQ(WarningsMentioning("backup"), 1u);
        // Put the newer board back for the next case.
        Put(1, {}, 3);
        // A weapon was added, so this save moves the one-weapon record into the backup again,
        // where the next case needs it.
        Home().SaveGame();
    }
}

TEST_F(SavedBoardTest, PiecesThatCannotBeRestoredAreLeftOutOneWarningEach) {
    CaptureWarnings();
    const int levels = static_cast<int>(Home().weaponTemplates.size());
    // Weapon 0 is good. Weapon 1 is one level above the highest template, weapon 2 names a cell
    // that does not exist, and the crate's level 0 is below the lowest, 1. Weapon 1 is dropped and
    // leaves cell 1 free, so weapon 2 can move there.
    const std::string record =
        "{\"weaponsList\":["
        "{\"level\":2,\"durability\":5,\"shooting\":false,\"placeIndex\":0,\"socketIndex\":-1},"
        "{\"level\":" +
        std::to_string(levels + 1) +
        ",\"durability\":5,\"shooting\":false,\"placeIndex\":1,\"socketIndex\":-1},"
        "{\"level\":3,\"durability\":5,\"shooting\":false,\"placeIndex\":99,\"socketIndex\":-1}],"
        "\"cratesList\":[{\"weaponLevel\":0,\"placeIndex\":2}]}";
    // Without a backup, whatever appears on the board must come from this record.
    CPrefStore::DeleteKey(BACKUP);
    warnings_.clear();
    RestartWithStored(KEY, record);
    EXPECT_EQ(Cell(0).GetWeapon()->level, 2) << "the good piece stays where it was";
    ASSERT_NE(Cell(1).GetWeapon(), nullptr) << "the one whose cell is gone takes the first free cell";
    EXPECT_EQ(Cell(1).GetWeapon()->level, 3);
    EXPECT_TRUE(Cell(2).IsEmpty()) << "no such crate level";
    EXPECT_EQ(WarningsMentioning("saved weapon 1"), 1u);
    EXPECT_EQ(WarningsMentioning("saved weapon 2"), 1u);
    EXPECT_EQ(WarningsMentioning("saved crate 0"), 1u);
}

TEST_F(SavedBoardTest, TheBoardBeforeItsRestoreIsNeverWrittenOverTheRecord) {
    Put(0, {}, 6);
    Restart();  // the start writes the store to disk before the board is back
    EXPECT_EQ(Cell(0).GetWeapon()->level, 7);
    // Reads the disk and not the store in memory: an empty board written too early would show here
    // as a record without weapons.
    const auto onDisk = SaveObject::FromJson(OnDisk(KEY));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->weaponsList.size(), 1u);
}

TEST_F(SavedBoardTest, NoRecordMeansAnEmptyBoardAndTheCheckAtOnce) {
    // With no weapons nothing is earned, so only an offer left from before can make the check
    // visible.
    OfflineEarning::SetPending(50, 5);  // something to show when the check runs
    Restart();
    for (int i = 0; i < static_cast<int>(Grid().places.size()); ++i) EXPECT_TRUE(Cell(i).IsEmpty());
    Wait(0.02);
    EXPECT_TRUE(Open("offline")) << "with nothing shooting the check runs on the next frame";
}
