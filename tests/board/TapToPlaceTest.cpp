/*
 * Plays the board by taps alone and checks that the picked piece, the cells and the sockets end up
 * as a drag would leave them. SetUp clears the grid and turns the mode on, then each test puts
 * down the pieces it needs. A first tap fills the picked value in the settings dump, and the next
 * tap decides what becomes of that piece. Results are read from fresh dumps, with waits where a
 * merge or a removal takes time to show.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "store/PlayerSettings.h"
#include "store/Utils.h"

namespace {

class TapToPlace : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // The base SetUp has to run first, since the grid and the scene used below come from it.
        Dravik::Utils::SetWheelOfFortuneUnlock();
        for (MergingPlace* p : Grid().places) {
            for (platform::Object* piece : p->Children()) GetScene().Destroy(piece);
        }
        Wait(0.05);
        Dravik::PlayerSettings::SetTapToPlace(true);
        Dravik::Utils::SetUnlockedWeaponLevel(5);  // no reveal panel in the way
    }
    nlohmann::json Picked() { return Dump()["settings"]["picked"]; }
};

// One weapon goes through a merge, a move and a socket. Put counts levels from 0 while the dump
// counts from 1, so two pieces put as 0 merge into level 2.
TEST_F(TapToPlace, ATapPicksAndASecondTapPlacesByTheRulesOfADrop) {
    Weapon* a = Put(0, 0);
    Put(0, 1);
    Tap("cell:0");
    EXPECT_EQ(Picked(), a->Id());
    EXPECT_TRUE(Cell(1).IsHighlighted());  // its twin is shown, as while dragging
    Tap("cell:1");
    EXPECT_TRUE(Picked().is_null());
    Wait(0.6);
    EXPECT_EQ(Piece(1)["level"], 2);  // merged
    EXPECT_TRUE(Piece(0).is_null());

    Tap("cell:1");
    Tap("cell:3");  // an empty cell
    EXPECT_EQ(Piece(3)["level"], 2);
    EXPECT_TRUE(Piece(1).is_null());

    Tap("cell:3");
    Tap("socket:0");
    Wait(0.1);
    EXPECT_TRUE(Piece(3).is_null());  // a plain socket takes the weapon off the board
    EXPECT_EQ(Dump()["sockets"][0]["weapon"]["level"], 2);
}

TEST_F(TapToPlace, TheBinSellsAndASecondTapOnTheWeaponPutsItBack) {
    Put(2, 0);
    Tap("cell:0");
    Tap("cell:0");  // changed its mind
    EXPECT_TRUE(Picked().is_null());
    EXPECT_EQ(Piece(0)["level"], 3);
    const float coins = Coins();
    Tap("cell:0");
    Tap("trash");
    EXPECT_FLOAT_EQ(Coins(), coins + Dravik::Utils::TrashRefund(3));
    Wait(0.1);
    EXPECT_TRUE(Piece(0).is_null());
}

TEST_F(TapToPlace, MergeAllLeavesThePickedWeaponInTheHand) {
    // Only the id is kept, to check later that this same piece is still in cell 0. Of three equal
    // weapons the held one is left out, so the other two merge in cell 1.
    const int held = Put(0, 0)->Id();
    Put(0, 1);
    Put(0, 2);
    Tap("cell:0");
    Wait(0.5);  // the merge-all button shows
    Tap("merge-all");
    Wait(1);
    EXPECT_EQ(Picked(), held);
    EXPECT_EQ(Piece(0)["id"], held);
    EXPECT_EQ(Piece(1)["level"], 2);
}

TEST_F(TapToPlace, OffByDefaultATapPicksNothingAndDragsStillWork) {
    Dravik::PlayerSettings::SetTapToPlace(false);
    Put(0, 0);
    Put(0, 1);
    Tap("cell:0");
    EXPECT_TRUE(Picked().is_null());
    Dravik::PlayerSettings::SetTapToPlace(true);
    Drag("cell:0", "cell:1");  // a drag is a drag in either mode
    Wait(0.6);
    EXPECT_EQ(Piece(1)["level"], 2);
}

}  // namespace
