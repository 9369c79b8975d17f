/*
 * Checks the bonus paid for each wall level, first as a plain schedule and then in a running
 * session. Breaking a wall raises the level and puts that level's bonus in a pending list. The
 * panel offers pending bonuses one at a time, holds back while the shop is open, and pays on
 * claim. A bonus stays pending until it is claimed, which is how it survives a restart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy/LevelUpBonus.h"
#include "economy/TrimNumberText.h"
#include "home/SessionFixture.h"
#include "platform/Label.h"

using Dravik::Utils;

TEST(LevelUpBonusSchedule, EveryLevelFromOneToTwentyFour) {
    // For Place the value is the number of cells, for Coin and Ruby the amount. For Place_Ruby it
    // counts the rubies, and the cell comes on top.
    struct Case {
        int level;
        BonusType type;
        float value;
    };
    using B = BonusType;
    const Case cases[] = {
        {1, B::Place, 1},        {2, B::Place, 1},       {3, B::Coin, 500},       {4, B::Coin, 3000},
        {5, B::Place_Ruby, 3},   {6, B::Coin, 20000},    {7, B::Place_Ruby, 5},   {8, B::Coin, 250000},
        {9, B::Ruby, 5},         {10, B::Place, 1},      {11, B::Coin, 5e7f},     {12, B::Coin, 7e7f},
        {13, B::Ruby, 8},        {14, B::Place_Ruby, 9}, {15, B::Coin, 2e9f},     {16, B::Coin, 1e9f},
        {17, B::Place, 1},       {18, B::Coin, 5e11f},   {19, B::Place_Ruby, 12}, {20, B::Coin, 1e13f},
        {21, B::Place_Ruby, 20}, {22, B::Coin, 170000},  {23, B::Ruby, 46},       {24, B::Coin, 190000},
    };
    for (const Case& c : cases) {
        const auto [type, value] = LevelUpBonus::BonusFor(c.level);
        EXPECT_EQ(type, c.type) << "level " << c.level;
        EXPECT_FLOAT_EQ(value, c.value) << "level " << c.level;
    }
    // The formula already gives level 22 its 22 * 10000 - 50000 = 170000. At level 300000 it
    // reaches 2999950000, beyond the 2147483647 that a signed 32-bit integer can hold.
    EXPECT_FLOAT_EQ(LevelUpBonus::BonusFor(300000).second, 300000.f * 10000 - 50000)
        << "whole-number arithmetic wide enough not to wrap";
}

class LevelUpBonusTest : public SessionFixture {
  protected:
    LevelUpBonus& Panel() { return *Home().levelBonus; }
    // Breaks the wall on screen and lets the next one slide in.
    void BreakWall() {
        // Ten times the full health breaks the wall in one hit, whatever its level. The wait lets
        // the next wall arrive, so that a second call finds something to hit.
        Wall().HitWall(Wall().FullHealth() * 10);
        Wait(2);
    }
};

TEST_F(LevelUpBonusTest, ThePanelShowsOnlyWhatTheBonusPays) {
    // placeX is compared only when a cell is part of the bonus; the zeros in the other rows are
    // fillers.
    struct Case {
        int level;
        bool place, coin, ruby;
        float placeX;
    };
    // One level for each kind of bonus. The cell stands in one position when alone and in another
    // when it shares the panel with rubies.
    const Case cases[] = {
        {1, true, false, false, LevelUpBonus::PLACE_ALONE_X},
        {5, true, false, true, LevelUpBonus::PLACE_SHARED_X},
        {9, false, false, true, 0},
        {4, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Home().ShowLevelBonus(c.level);
        ASSERT_TRUE(Open("bonus"));
        EXPECT_EQ(Panel().placeItem->IsActiveSelf(), c.place);
        EXPECT_EQ(Panel().coinItem->IsActiveSelf(), c.coin);
        EXPECT_EQ(Panel().rubyItem->IsActiveSelf(), c.ruby);
        if (c.place) {
            EXPECT_EQ(Panel().placeItem->localPosition, (platform::Vec3{c.placeX, 0, 0}));
        }
        EXPECT_EQ(Panel().levelTxt->text, std::to_string(c.level));
        EXPECT_EQ(Panel().healthLevelText->text, std::to_string(c.level));
        // Claiming takes this bonus off the panel. Left unclaimed, it would keep the next level
        // waiting behind it.
        Tap("bonus.claim");
    }
    Home().ShowLevelBonus(5);
    EXPECT_EQ(Panel().rubyTxt->GetText(), "3<b></b>");
}

TEST_F(LevelUpBonusTest, BrokenWallsPayTheirBonusesInTurn) {
    // Counted beforehand, so the test doesn't depend on how many cells a new game starts with.
    const int cells = static_cast<int>(Grid().places.size());
    BreakWall();  // level 0 -> 1: a cell
    ASSERT_TRUE(Open("bonus"));
    EXPECT_EQ(Dump()["levelBonus"]["type"], "Place");
    Tap("bonus.claim");
    EXPECT_EQ(static_cast<int>(Grid().places.size()), cells + 1);
    EXPECT_EQ(Utils::GetNumOfPlaces(), cells + 1);
    BreakWall();  // 2: another cell
    Tap("bonus.claim");
    EXPECT_EQ(Utils::GetNumOfPlaces(), cells + 2);
    BreakWall();  // 3: 500 coins
    // Read after the wall is broken and right before the claim, so that the difference is the
    // bonus alone.
    const float coins = Coins();
    Tap("bonus.claim");
    EXPECT_FLOAT_EQ(Coins(), coins + 500);
    EXPECT_FALSE(Open("bonus"));
}

TEST_F(LevelUpBonusTest, ABonusEarnedWhileTheShopIsOpenWaitsForItToClose) {
    Home().ShowShopDialog();
    // Two walls fall behind the shop, so two bonuses queue up, and they must come out in the order
    // they were earned: level 1, then level 2.
    BreakWall();
    BreakWall();
    EXPECT_FALSE(Open("bonus"));
    Home().CloseShop();
    Wait(0.5);
    ASSERT_TRUE(Open("bonus")) << "within half a second of the shop closing";
    EXPECT_EQ(Panel().ShownLevel(), 1);
    Tap("bonus.claim");
    Wait(0.5);
    ASSERT_TRUE(Open("bonus")) << "the next one follows";
    EXPECT_EQ(Panel().ShownLevel(), 2);
}

// A bonus waiting or shown when the game closes is offered again.
TEST_F(LevelUpBonusTest, AnUnclaimedBonusSurvivesARestartAndIsPaidOnce) {
    Home().ShowShopDialog();
    Home().ShowLevelBonus(4);  // waiting behind the shop
    Restart();
    // Slightly more than the half second within which a waiting bonus appears once nothing blocks
    // it.
    Wait(0.6);
    ASSERT_TRUE(Open("bonus"));
    EXPECT_EQ(Panel().ShownLevel(), 4);
    // Being shown must not remove the bonus from the saved list; only the claim does. Otherwise
    // closing the game at this point would lose it.
    Restart();  // shown, not claimed
    Wait(0.6);
    ASSERT_TRUE(Open("bonus"));
    const float coins = Coins();
    Tap("bonus.claim");
    EXPECT_FLOAT_EQ(Coins(), coins + 3000);
    EXPECT_TRUE(LevelUpBonus::Pending().empty());
    // A last restart shows that the claim was saved too, since a bonus still on record would be
    // offered and paid again.
    Restart();
    Wait(1);
    EXPECT_FALSE(Open("bonus"));
}

TEST_F(LevelUpBonusTest, TheDumpShowsTheOfferAndWhatWaits) {
    Home().ShowShopDialog();
    Home().ShowLevelBonus(9);
    Home().ShowLevelBonus(10);
    // This is a copy of the state at this moment and doesn't follow the game, so it has to be
    // fetched again after the shop closes.
    auto bonus = Dump()["levelBonus"];
    EXPECT_FALSE(bonus["shown"].get<bool>());
    // The list holds the bonus next in line as well as those behind it, oldest first.
    EXPECT_EQ(bonus["pending"], (std::vector<int>{9, 10}));
    Home().CloseShop();
    Wait(0.5);
    bonus = Dump()["levelBonus"];
    EXPECT_TRUE(bonus["shown"].get<bool>());
    // Level 9 came first, so its 5 rubies are on offer and the cell for level 10 still waits.
    EXPECT_EQ(bonus["type"], "Ruby");
    EXPECT_FLOAT_EQ(bonus["value"].get<float>(), 5);
}
