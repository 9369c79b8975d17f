/*
 * Plays out what can happen to a dragged weapon: it merges, swaps, moves, returns, goes into a
 * socket or is sold in the bin. A merge takes two steps: the drop marks the pair as merging and
 * opens the reveal if the level is new, and the next weapon appears only after a delay. Tests
 * therefore look at the board both inside and after that delay. Drag does a whole gesture, while
 * Hold and Let split it so that lights, bars and bonuses can be checked with the weapon in the
 * hand.
 */
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/MergeWeapon.h"
#include "board/MilitaryCrate.h"
#include "firing/ShootWeapon.h"
#include "firing/WallManager.h"
#include "firing/WeaponSocket.h"
#include "firing/WeaponSocketManager.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "store/CPrefStore.h"
#include "store/Const.h"
#include "store/Utils.h"

namespace {

using Dravik::Utils;

class Merging : public BoardFixture {
  protected:
    // Counts the plays of one clip so far; tests take the figure before an action and compare it
    // afterwards.
    int EffectCount(const std::string& clip) {
        int n = 0;
        for (const auto& call : Headless().audio->EffectsPlayed()) n += call.clip == clip;
        return n;
    }
    void ClearBoard() {
        for (MergingPlace* p : Grid().places) {
            for (platform::Object* piece : p->Children()) GetScene().Destroy(piece);
        }
        // Lets the destroyed pieces go before the cells are filled again.
        Wait(0.05);
    }
    platform::Object& Reveal() { return *Home().mergeWeapon; }
};

TEST_F(Merging, TwoLevel3WeaponsBecomeOneLevel4HalfASecondLater) {
    Weapon* a = Put(2, 0);
    a->durability = 3;  // wear is lost in a merge
    // Both weapons are worn, so full durability on the result cannot have come from either of
    // them.
    Put(2, 1)->durability = 1;
    Drag("cell:0", "cell:1");
    // Both vanish at once...
    EXPECT_FALSE(a->spriteRenderer->IsActive());
    // During the delay the target cell still holds the old level 3 partner, marked as merging.
    EXPECT_TRUE(Piece(1)["merging"]);
    EXPECT_EQ(Piece(1)["level"], 3);
    // 0.4 and then 0.6 seconds lie on either side of the half-second delay.
    Wait(0.4);
    EXPECT_EQ(Piece(1)["level"], 3);
    // ...and the next level stands in the target cell.
    Wait(0.2);
    EXPECT_TRUE(Piece(0).is_null());
    const auto made = Piece(1);
    ASSERT_FALSE(made.is_null());
    EXPECT_EQ(made["level"], 4);
    // Template 3 is level 4, as indices count from 0.
    EXPECT_EQ(made["durability"], Home().weaponTemplates[3].maxDurability);
    EXPECT_EQ(made["cell"], 1);
    EXPECT_FALSE(made["merging"]);
    const auto* number = dynamic_cast<platform::Label*>(Cell(1).GetWeapon()->FindChild("number"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, "4") << "the level is written on the piece";
    EXPECT_TRUE(number->IsActive());
}

TEST_F(Merging, ASocketedWeaponShowsItsLevelInTheSocket) {
    Put(4, 0);
    Drag("cell:0", "socket:0");
    const Weapon* weapon = Home().socketManager->GetSocket(0)->socketWeapon.Get();
    ASSERT_NE(weapon, nullptr);
    // The number is looked up on the socketed weapon's shootWeapon, not on the board piece.
    const auto* number = dynamic_cast<platform::Label*>(weapon->shootWeapon->FindChild("number"));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->text, "5");
    EXPECT_TRUE(number->IsActive());
}

TEST_F(Merging, ThePartnerCannotBeCarriedOffDuringTheMerge) {
    Put(0, 0);
    const int partner = Put(0, 1)->Id();
    Drag("cell:0", "cell:1");
    Drag("cell:1", "cell:2");  // grabbing at the merging pair in the half second
    Wait(0.6);
    EXPECT_TRUE(Piece(2).is_null());
    EXPECT_EQ(Piece(1)["level"], 2);
    // A new id shows that the level 2 weapon was made by the merge and is not the partner left
    // behind.
    EXPECT_NE(Piece(1)["id"], partner);
}

TEST_F(Merging, AThirdWeaponCannotJoinAPairBeingMerged) {
    Put(0, 0);
    Put(0, 1);
    const int third = Put(0, 2)->Id();
    Drag("cell:0", "cell:1");
    // Comes within the half second, while cell 1 is still merging, so the third weapon must return
    // to its cell.
    Drag("cell:2", "cell:1");
    EXPECT_EQ(Piece(2)["id"], third);
    Wait(0.6);
    EXPECT_EQ(Piece(1)["level"], 2);
    EXPECT_EQ(Piece(2)["id"], third);
    int made = 0;
    // Searches the whole scene rather than the cells, so a second result lying outside the board
    // would be found too.
    GetScene().ForEach([&](platform::Object& o) {
        made += o.Kind() == Weapon::KIND && !o.IsDestroying() && static_cast<Weapon&>(o).level == 2;
    });
    EXPECT_EQ(made, 1);
}

TEST_F(Merging, TopLevelWeaponsSwapInsteadAndTheOtherSlidesBack) {
    // The last template has no next level, so two of these cannot merge.
    const int top = static_cast<int>(Home().weaponTemplates.size()) - 1;
    Weapon* a = Put(top, 0);
    Weapon* b = Put(top, 1);
    // Held and released separately, because the light has to be read before the drop.
    Hold(CanvasOf(Cell(0)), CanvasOf(Cell(1)));
    EXPECT_TRUE(Cell(1).IsHighlighted());  // a partner as far as the lights go
    Let(CanvasOf(Cell(1)));
    // The pieces belong to their new cells at once, although b is still on its way on screen.
    EXPECT_EQ(Piece(1)["id"], a->Id());
    EXPECT_EQ(Piece(0)["id"], b->Id());
    EXPECT_FALSE(Cell(1).IsHighlighted());
    // b glides over at speed x 3 units a second rather than jumping.
    const float distance = platform::Distance(Cell(0).WorldPosition(), Cell(1).WorldPosition());
    // Distance over speed gives the whole trip, so this is half of it and b must still be short of
    // its cell. The next wait brings the total to one and a half trips, enough to arrive.
    Wait(0.5 * distance / (b->speed * 3));
    EXPECT_GT(platform::Distance(b->WorldPosition(), Cell(0).WorldPosition()), 0.1f);
    Wait(distance / (b->speed * 3));
    EXPECT_LT(platform::Distance(b->WorldPosition(), Cell(0).WorldPosition()), 1e-4f);
    Wait(1);
    // The swap must not have left a third piece on the board.
    EXPECT_EQ(Piece(2), nullptr);
}

TEST_F(Merging, ACratesCellSendsTheWeaponBackWithUnswap) {
    Home().SpawnACrate(0, &Cell(1));
    Weapon* w = Put(0, 0);
    const int unswaps = EffectCount("unswap");
    Drag("cell:0", "cell:1");
    // The sound tells a refused drop from a plain return, and the crate must stay as it was.
    EXPECT_EQ(EffectCount("unswap"), unswaps + 1);
    EXPECT_EQ(Piece(0)["id"], w->Id());
    EXPECT_EQ(Piece(1)["kind"], "crate");
    EXPECT_LT(platform::Distance(w->WorldPosition(), Cell(0).WorldPosition()), 1e-4f);
}

TEST_F(Merging, DroppingOnAnEmptyCellMovesItSilently) {
    Weapon* w = Put(1, 0);
    // Counts the effects of every clip, so a sound of any kind would fail the test.
    const size_t sounds = Headless().audio->EffectsPlayed().size();
    Drag("cell:0", "cell:3");
    EXPECT_TRUE(Piece(0).is_null());
    EXPECT_EQ(Piece(3)["id"], w->Id());
    // The weapon is the same object under a new parent; a move makes no new piece.
    EXPECT_EQ(w->Parent(), &Cell(3));
    EXPECT_EQ(Headless().audio->EffectsPlayed().size(), sounds);
}

TEST_F(Merging, DroppingNowhereReturnsTheWeaponToItsCell) {
    Weapon* w = Put(1, 2);
    GetApp().Drag({"cell:2", {}}, {"", {540, 1000}});  // between the board and the firing line
    EXPECT_EQ(Piece(2)["id"], w->Id());
    EXPECT_LT(platform::Distance(w->WorldPosition(), Cell(2).WorldPosition()), 1e-4f);
}

TEST_F(Merging, PartnersLightUpWhileDragging) {
    Grid().SpawnNewPlace();  // a fifth cell, left empty
    Grid().UpdatePlacePosition();
    // Cell 0 holds the carried level 3 and cell 1 its twin. Cell 2 is a level lower, cell 3 is a
    // crate with level 3 inside and cell 4 is empty, so only cell 1 may light up.
    Put(2, 0);
    Put(2, 1);
    Put(1, 2);
    Home().SpawnACrate(2, &Cell(3));
    Hold(CanvasOf(Cell(0)), {540, 1000});
    const bool expected[] = {false, true, false, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(i).IsHighlighted(), expected[i]) << "cell " << i;
    Let({540, 1000});
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Cell(i).IsHighlighted()) << "cell " << i;
}

// The first reach of a level: the reveal opens and the buy button moves on.
TEST_F(Merging, FirstReachRevealsAndMovesTheBuyIndex) {
    struct Case {
        // Two weapons of this level make the next one, which is new because the unlocked level is
        // set to this one first.
        int merged;    // level of the two merged weapons
        int buyIndex;  // where the buy button goes
    };
    // The buy index does not move with each new level: merging level 5 or 6 leaves it at 3, and
    // level 12 or 13 at 9.
    const Case cases[] = {{1, 0}, {5, 3}, {6, 3}, {12, 9}, {13, 9}};
    auto* reveal = Home().mergeWeapon;
    for (const Case& c : cases) {
        ClearBoard();
        Utils::SetUnlockedWeaponLevel(c.merged);
        Put(c.merged - 1, 0);
        Put(c.merged - 1, 1);
        Drag("cell:0", "cell:1");
        // Read straight after the drop: the level is unlocked and the reveal opens before the
        // merged weapon appears.
        EXPECT_EQ(Utils::GetUnlockedWeaponLevel(), c.merged + 1) << c.merged;
        EXPECT_EQ(Utils::GetCurrentWeaponIndex(), c.buyIndex) << c.merged;
        // Merging level 1 gives -1, which is no template's index.
        EXPECT_EQ(Const::RUBY_WEAPON_INDEX, c.merged - 2) << c.merged;
        EXPECT_EQ(Home().buyButtonImage->art, Home().weaponTemplates[static_cast<size_t>(c.buyIndex)].art);
        ASSERT_TRUE(reveal->IsActive()) << c.merged;
        EXPECT_EQ(reveal->anim, MergeWeapon::REVEAL_STATE);
        // Template merged - 1 is the level just merged, shown on both sides; template merged is
        // the new one, shown in the centre and in its locked art.
        EXPECT_EQ(reveal->left->art, Home().weaponTemplates[static_cast<size_t>(c.merged - 1)].art);
        EXPECT_EQ(reveal->right->art, reveal->left->art);
        EXPECT_EQ(reveal->center->art, Home().weaponTemplates[static_cast<size_t>(c.merged)].art);
        EXPECT_EQ(reveal->hide->art, Home().weaponTemplates[static_cast<size_t>(c.merged)].lockedArt);
        Tap("reveal.close");
        EXPECT_FALSE(reveal->IsActive());
        // Lets the pending merge finish before the next case clears the board.
        Wait(0.6);
    }
}

TEST_F(Merging, ALaterReachPlaysMergeOnly) {
    Utils::SetUnlockedWeaponLevel(7);
    // Template 5 is level 6, so the merge gives level 7, which is already unlocked.
    Put(5, 0);
    Put(5, 1);
    const int merges = EffectCount("merge"), news = EffectCount("merge_new");
    Drag("cell:0", "cell:1");
    Wait(0.6);
    EXPECT_EQ(EffectCount("merge"), merges + 1);
    EXPECT_EQ(EffectCount("merge_new"), news);
    EXPECT_FALSE(Home().mergeWeapon->IsActive());
    EXPECT_EQ(Utils::GetUnlockedWeaponLevel(), 7);
    EXPECT_EQ(Piece(1)["level"], 7);
}

TEST_F(Merging, AnOpenRevealFreezesTheBoardAndTheBackKeyClosesIt) {
    Put(0, 0);
    Put(0, 1);
    Drag("cell:0", "cell:1");
    Wait(0.6);
    ASSERT_TRUE(Home().mergeWeapon->IsActive());
    // Put goes past the player's input, so it works while the reveal is open; the drag after it
    // does not.
    Put(1, 2);
    Drag("cell:2", "cell:3");
    EXPECT_TRUE(Piece(3).is_null());
    Back();
    EXPECT_FALSE(Home().mergeWeapon->IsActive());
    Drag("cell:2", "cell:3");
    EXPECT_EQ(Piece(3)["level"], 2);
}

TEST_F(Merging, ADropOnAFreeSocketStartsShootingAndFreesTheCell) {
    Weapon* w = Put(1, 0);
    const int starts = EffectCount("start");
    Drag("cell:0", "socket:1");
    EXPECT_TRUE(w->shooting);
    EXPECT_EQ(EffectCount("start"), starts + 1);
    EXPECT_TRUE(Piece(0).is_null());  // the cell is free for another piece
    // The weapon still remembers the cell it came from, though that cell no longer holds it.
    EXPECT_EQ(w->mergingPlace, &Cell(0));
    // A second weapon dropped on the taken socket has nowhere to go and returns.
    Weapon* v = Put(1, 0);
    Drag("cell:0", "socket:1");
    EXPECT_FALSE(v->shooting);
    // The first weapon gave up cell 0, so the second one could start there and must come back to
    // it.
    EXPECT_EQ(Piece(0)["id"], v->Id());
    // A shooting weapon cannot be picked up again.
    EXPECT_FALSE(w->OnPress({}));
}

// The refund is the lower of two figures: half the weapon's own price, and half of what it would
// cost to build it from the weapons the buy button sells now.
TEST_F(Merging, TheBinPaysHalfTheCurrentBuyPriceAtMostHalfWhatItsPiecesCostToday) {
    struct Case {
        int buyIndex;
        // Template 2 is two merges above template 0, so it takes 2 x 2 = 4 of them: 0.5 x 4 x 50 =
        // 100, well under the 500 that half its own raised price would give.
        float refund;
    } const cases[] = {
        {2, 500},            // the buy button's own level: half its raised price
        {0, 0.5f * 4 * 50},  // two levels above the buy button: four weapons at 50
    };
    for (const Case& c : cases) {
        Put(2, 0);
        // Set again for each case, so both start from the same price of 1000.
        Utils::SetPrice(2, 1000);  // raised by earlier purchases
        Utils::SetCurrentWeaponIndex(c.buyIndex);
        const float coins = Coins();
        Hold(CanvasOf(Cell(0)), CanvasOf(*Home().deleteBin));
        Let(CanvasOf(*Home().deleteBin));
        EXPECT_FLOAT_EQ(Coins(), coins + c.refund) << "buy index " << c.buyIndex;
        Wait(0.1);
        EXPECT_TRUE(Piece(0).is_null());
    }
}

TEST_F(Merging, ASaleShowsWhatItPaid) {
    Put(2, 0);
    const float coins = Coins();
    Hold(CanvasOf(Cell(0)), CanvasOf(*Home().deleteBin));
    Let(CanvasOf(*Home().deleteBin));
    // The popup is compared with what the balance really gained, not with a price worked out
    // again.
    const float paid = Coins() - coins;
    ASSERT_GT(paid, 0);
    EXPECT_EQ(Dump()["rewardPopup"]["text"], "+" + CPrefStore::FloatToText(paid));
}

TEST_F(Merging, TheTrashBarReplacesTheBottomBarWhileDragging) {
    Weapon* carried = Put(0, 0);
    auto* bottom = Home().bottomUIPanel;
    auto* trash = Home().trahsBinPanel;
    // Both bars share this resting height, so it serves to check either of them.
    const float rest = bottom->localPosition.y;
    Hold(CanvasOf(Cell(0)), {540, 1000});
    // Two slides, one bar out and then the other in, with a little to spare.
    Wait(2 * Home().trashBinAnimTime + 0.1);
    EXPECT_FALSE(bottom->IsActiveSelf());
    EXPECT_TRUE(trash->IsActiveSelf());
    EXPECT_FLOAT_EQ(trash->localPosition.y, rest);
    EXPECT_TRUE(carried->drawOverUi) << "the piece in the hand is drawn over the bar";
    // Let go while the bin is still on screen: the bottom bar comes back.
    Let({540, 1000});
    EXPECT_FALSE(carried->drawOverUi);
    Wait(2 * Home().trashBinAnimTime + 0.1);
    EXPECT_TRUE(bottom->IsActiveSelf());
    EXPECT_FALSE(trash->IsActiveSelf());
    EXPECT_FLOAT_EQ(bottom->localPosition.y, rest);
}

TEST_F(Merging, ReleasingWhileTheBinSlidesInBringsTheBottomBarBack) {
    Put(0, 0);
    auto* bottom = Home().bottomUIPanel;
    const float rest = bottom->localPosition.y;
    Hold(CanvasOf(Cell(0)), {540, 1000});
    // Hold has already stepped nine frames of its own, so a wait just under one slide time reaches
    // the start of the second slide.
    Wait(Home().trashBinAnimTime - 0.05);  // the bin bar has just started in
    auto* trash = Home().trahsBinPanel;
    ASSERT_TRUE(trash->IsActiveSelf());
    // Still more than 60 below its resting place. One frame after the release it must be within 25
    // of it, which only a finished slide explains, not one turned round half way.
    ASSERT_LT(trash->localPosition.y, rest - 60);
    Let({540, 1000});
    // Its slide is finished at once, then it leaves and the bottom bar returns.
    EXPECT_GT(trash->localPosition.y, rest - 25);  // one frame into its way out
    Wait(2 * Home().trashBinAnimTime + 0.05);
    EXPECT_TRUE(bottom->IsActiveSelf());
    EXPECT_FALSE(Home().trahsBinPanel->IsActiveSelf());
    EXPECT_FLOAT_EQ(bottom->localPosition.y, rest);
}

TEST_F(Merging, AWallBrokenDuringADragOffersItsBonusOnlyAfterTheDrop) {
    Put(2, 0);
    Put(2, 1);
    const platform::Vec2 from = CanvasOf(Cell(0)), to = CanvasOf(Cell(1));
    Hold(from, to);
    // Far more damage than the wall can take, so a single hit breaks it.
    WallManager::Instance()->HitWall(1e30f);
    Wait(5);  // the wall falls, the next slides in, the bonus waits
    EXPECT_EQ(Dump()["levelBonus"]["shown"], false) << "not under the player's finger";
    Let(to);
    // The merge ends after its delay, and the margin covers the frame in which the new weapon
    // appears.
    Wait(Weapon::MERGE_DELAY + 0.1);
    ASSERT_FALSE(Piece(1).is_null());
    EXPECT_EQ(Piece(1)["level"], 4) << "the merge went through";
    EXPECT_TRUE(Piece(0).is_null());
    // Level 4 is new in a fresh game, so the merge opened the reveal; it is closed before the
    // bonus is expected.
    Home().CloseMergeWeapon();
    // The bonus is offered by a regular check, so a whole interval must pass before it can be
    // relied on to show.
    Wait(HomeController::LEVEL_BONUS_POLL + 0.1);
    EXPECT_EQ(Dump()["levelBonus"]["shown"], true);
}

}  // namespace
