#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "board/MergeAll.h"
#include "store/CPrefStore.h"
#include "store/PlayerSettings.h"
#include "store/Utils.h"

namespace {

using Dravik::Utils;

class MergeAllTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        for (MergingPlace* p : Grid().places) {
            for (platform::Object* piece : p->Children()) GetScene().Destroy(piece);
        }
        // Room for a few pairs, kept over a restart.
        Utils::SetNumOfPlaces(8);
        while (Grid().places.size() < 8) Grid().SpawnNewPlace();
        Grid().UpdatePlacePosition();
        Wait(0.05);
    }
    void FinishGuide() {
        Utils::SetWheelOfFortuneUnlock();
        Wait(MergeAll::LOOK_INTERVAL * 2);
    }
    void Key(char key) {
        GetApp().HeadlessInput()->Push({platform::InputEvent::Kind::Key, {}, 0, {}, key});
        GetApp().Step(App::FRAME);
    }
    // The level on each cell, 0 for an empty one.
    std::vector<int> Levels() {
        std::vector<int> out;
        const nlohmann::json dump = Dump();
        for (const auto& cell : dump["cells"])
            out.push_back(cell["piece"].is_null() ? 0 : cell["piece"].value("level", 0));
        return out;
    }
    bool Shown(const char* name) {
        platform::Object* o = GetScene().Find(name);
        return o && o->IsActive();
    }
};

TEST_F(MergeAllTest, LockedUntilTheGuideIsOver) {
    Put(0, 0);
    Put(0, 1);
    Wait(1);
    EXPECT_FALSE(Shown("merge-all"));
    Key('m');
    Wait(1);
    EXPECT_EQ(Levels()[0], 1);
    EXPECT_EQ(Levels()[1], 1);
    EXPECT_FALSE(Dump()["mergeAll"]["unlocked"]);
}

TEST_F(MergeAllTest, OnePressMergesWaveAfterWaveLowestFirst) {
    Utils::SetUnlockedWeaponLevel(6);
    FinishGuide();
    ASSERT_TRUE(Shown("merge-all"));
    // Three of level 1, a pair of level 2 and one of level 3.
    for (int cell : {0, 1, 2}) Put(0, cell);
    Put(1, 3);
    Put(1, 4);
    Put(2, 5);
    Tap("merge-all");
    // The first wave: the level-1 pair lands on the lower cell, the third waits.
    EXPECT_TRUE(Piece(0)["merging"]);
    EXPECT_TRUE(Piece(3)["merging"]);
    EXPECT_FALSE(Piece(2)["merging"]);
    Wait(2);
    // The second wave met the new level 3 with the old one; the new level 2 has no twin.
    const std::vector<int> expected = {2, 0, 1, 4, 0, 0};
    const auto levels = Levels();
    EXPECT_EQ(std::vector<int>(levels.begin(), levels.begin() + 6), expected);
    EXPECT_EQ(Dump()["mergeAll"]["merges"], 3);
    EXPECT_FALSE(Dump()["mergeAll"]["cascading"]);
    // A press with no pair left says so.
    Tap("merge-all");
    EXPECT_EQ(Toasts().back(), MergeAll::NOTHING_TO_MERGE);
}

TEST_F(MergeAllTest, TheKeyDoesWhatTheButtonDoesAndSkipsTheHeldWeapon) {
    Utils::SetUnlockedWeaponLevel(6);
    FinishGuide();
    for (int cell : {0, 1, 2, 3}) Put(0, cell);
    // The player holds the weapon of cell 0 half way to cell 5.
    Hold(CanvasOf(Cell(0)), CanvasOf(Cell(5)));
    Key('m');
    Wait(0.6);
    // Cells 1 to 3 held one pair and a spare; the weapon in the hand was left out.
    auto levels = Levels();
    EXPECT_EQ(levels[1], 2);
    EXPECT_EQ(levels[2], 0);
    EXPECT_EQ(levels[3], 1);
    EXPECT_EQ(levels[0], 1);
    EXPECT_FALSE(Piece(0)["merging"]);
    // Put down, it joins the next press with the spare, and that with the new pair.
    Let(CanvasOf(Cell(5)));
    Wait(1);
    EXPECT_EQ(Levels()[5], 1);
    Key('m');
    Wait(2);
    levels = Levels();
    EXPECT_EQ(levels[1], 3);
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 0), 7);
}

TEST_F(MergeAllTest, ANewLevelIsRevealedAndEndsTheWave) {
    Utils::SetUnlockedWeaponLevel(2);
    FinishGuide();
    for (int cell : {0, 1, 2, 3}) Put(1, cell);  // two pairs of level 2: level 3 is new
    Put(0, 4);
    Put(0, 5);  // a level-1 pair, merged first
    Tap("merge-all");
    Wait(0.1);
    EXPECT_TRUE(Piece(4)["merging"]);
    EXPECT_TRUE(Piece(0)["merging"]);
    EXPECT_FALSE(Piece(2)["merging"]);
    EXPECT_EQ(Dump()["unlockedLevel"], 3);
    EXPECT_TRUE(Home().IsDialogShowed());  // the reveal
    Wait(2);
    // The reveal stops the cascade: the second pair waits for the next press.
    EXPECT_EQ(Levels()[2], 2);
    EXPECT_EQ(Levels()[3], 2);
}

TEST_F(MergeAllTest, TheSwitchOpensAtItsWallMergesByItselfAndIsKept) {
    Utils::SetUnlockedWeaponLevel(3);
    FinishGuide();
    EXPECT_FALSE(Shown("auto-merge"));
    const int wall = Dump()["mergeAll"]["autoWallLevel"];
    ASSERT_GT(wall, 0);
    Utils::SetWallLevel(wall);
    Wait(MergeAll::LOOK_INTERVAL * 2);
    ASSERT_TRUE(Shown("auto-merge"));
    Tap("auto-merge");
    EXPECT_EQ(Toasts().back(), MergeAll::AUTO_ON);
    EXPECT_TRUE(Dump()["mergeAll"]["auto"]);

    Put(0, 0);
    Put(0, 1);
    Put(2, 2);
    Put(2, 3);  // level 4 is not unlocked: this pair is the player's to make
    Wait(3 * MergeAll::AUTO_INTERVAL);
    EXPECT_EQ(Levels()[0], 2);
    EXPECT_EQ(Levels()[2], 3);
    EXPECT_EQ(Levels()[3], 3);

    Restart();
    Wait(MergeAll::LOOK_INTERVAL * 2);
    EXPECT_TRUE(Dump()["mergeAll"]["auto"]);
    Tap("auto-merge");
    EXPECT_FALSE(Dump()["mergeAll"]["auto"]);
    EXPECT_EQ(Toasts().back(), MergeAll::AUTO_OFF);
}

}  // namespace
