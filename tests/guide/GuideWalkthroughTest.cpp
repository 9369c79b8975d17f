// A whole new game played through the guide with the pointer, the way a new
// player meets it: each hint in turn, the controls coming into view one by
// one, and the panels the guide will not let go of until their step is done.
#include <gtest/gtest.h>

#include "board/MergingManager.h"
#include "board/MergingPlace.h"
#include "boosters/SpeedX2Dialog.h"
#include "boosters/WheelOfFortune.h"
#include "firing/ReloadPanel.h"
#include "guide/GuideFixture.h"
#include "shell/MyButton.h"

namespace {

using Dravik::Utils;

class GuideWalkthrough : public GuideFixture {};

// One long test whose blocks depend on each other: each starts from the board, the store and the
// hint left by the one before, so they cannot be reordered. ASSERT guards what later lines need,
// and the traces name the stage that failed.
TEST_F(GuideWalkthrough, ANewGameIsLedFromTheFirstPurchaseToTheFirstSpin) {
    // A new player: every later feature is out of sight, the reload panel too.
    Frame();
    EXPECT_EQ(HeldBack(),
              (std::vector<std::string>{"reload", "socket:4", "shop", "speed", "helicopter", "wheel"}));
    // The reload panel is left out of this loop, which tries only the controls that stand on the
    // home screen.
    for (const char* control : {"socket:4", "shop", "speed", "helicopter", "wheel"}) {
        EXPECT_FALSE(Reachable(control)) << control;
    }
    Wait(0.3);
    EXPECT_EQ(Hint(), "") << "no hint before its half second";
    Wait(0.3);
    ASSERT_EQ(Hint(), "buyGuide");
    EXPECT_EQ(Guide().buyGuide->Target(), GetScene().Find("bottom-bar.buy"));
    ASSERT_TRUE(Guide().buyGuide->Fingertip().has_value());

    {
        SCOPED_TRACE("buy twice");
        Tap("buy");
        // The first purchase does not finish the step, so the buy hint must still be there after
        // another half second.
        Wait(0.6);
        EXPECT_EQ(Hint(), "buyGuide") << "one purchase is not enough";
        Tap("buy");
        EXPECT_EQ(Hint(), "");
        Wait(0.6);
        ASSERT_EQ(Hint(), "mergeGuide");
        // The two weapons bought lie in cells 0 and 1, and the merge hint is bound to place 1, the
        // cell the next drag ends on.
        EXPECT_EQ(Guide().mergeGuide->Target(), Home().mergingManager->GetPlace(1));
    }
    {
        SCOPED_TRACE("merge, then close the reveal");
        Drag("cell:0", "cell:1");
        EXPECT_EQ(Hint(), "");
        Wait(0.6);
        ASSERT_TRUE(Open("reveal"));
        EXPECT_EQ(Hint(), "") << "the reveal is looked at first";
        Tap("reveal.close");
        Wait(0.6);
        ASSERT_EQ(Hint(), "shootGuide");
        EXPECT_EQ(Guide().shootGuide->Target(), &Socket(0));
    }
    {
        SCOPED_TRACE("shoot until the weapon wears out");
        // The merge left its result in cell 1, where the drag ended, so the weapon is taken from
        // there.
        Drag("cell:1", "socket:0");
        ASSERT_FALSE(Socket(0).IsEmpty());
        EXPECT_EQ(Hint(), "");
        ASSERT_TRUE(PlayUntil([&] { return Socket(0).IsBroken(); }, 180));
        EXPECT_EQ(Hint(), "") << "the moment it wears out";
        // The weapon may have broken a wall while it wore out. An open level bonus is claimed
        // first, so that the socket can be tapped next.
        if (Home().levelBonus->IsActive()) Tap("bonus.claim");
        // Much shorter than the usual 0.6: the socket hint follows soon after the weapon breaks
        // and does not wait the half second.
        Wait(0.15);
        ASSERT_EQ(Hint(), "socketGuide");
        EXPECT_EQ(Guide().socketGuide->Target(), &Socket(0));
        EXPECT_FALSE(IsHeldBack("reload"));
    }
    {
        SCOPED_TRACE("tap the worn-out socket, then reload");
        // Read after any bonus was claimed. The tap adds three rubies and the reload spends the
        // same three, so a player with 10 goes to 13 and back to 10.
        const float rubies = Rubies();
        Tap("socket:0");
        ASSERT_TRUE(Open("reload"));
        EXPECT_FLOAT_EQ(Rubies(), rubies + 3) << "the first reload is on the house";
        EXPECT_EQ(Hint(), "");
        Wait(0.6);
        ASSERT_EQ(Hint(), "reloadGuide");
        EXPECT_EQ(Guide().reloadGuide->Target(), Home().reloadPanel->payButton);
        // Tries close, Back and dismantle in turn. Dismantling would empty the socket and leave
        // nothing to reload, so the weapon is checked as well as the panel.
        Tap("reload.close");
        Back();
        Tap("reload.dismantle");
        EXPECT_TRUE(Open("reload")) << "the guide waits for the reload";
        EXPECT_FALSE(Socket(0).IsEmpty());
        Tap("reload.pay");
        EXPECT_FALSE(Open("reload"));
        EXPECT_FALSE(Socket(0).IsBroken());
        EXPECT_FLOAT_EQ(Rubies(), rubies);
        EXPECT_EQ(Hint(), "");
    }
    {
        SCOPED_TRACE("the bonus socket comes with the next level-up");
        // Finishing the reload does not bring the next hint. The guide looks again only when a
        // bonus is claimed or the game starts, which is why the blocks below either claim or
        // restart.
        Wait(1);
        EXPECT_EQ(Hint(), "") << "nothing new until a bonus or a restart";
        EXPECT_TRUE(IsHeldBack("socket:4"));
        ASSERT_TRUE(PlayUntil([&] { return Home().levelBonus->IsActive(); }, 120));
        Tap("bonus.claim");
        Wait(1.1);
        ASSERT_EQ(Hint(), "lockedSocketGuide");
        EXPECT_TRUE(Reachable("socket:4"));
        EXPECT_FALSE(Reachable("shop"));
        // Read after the claim, so that the equality below speaks of the unlock alone.
        const float rubies = Rubies();
        Tap("socket:4");
        EXPECT_FALSE(Socket(4).IsLocked()) << "the first one is free";
        EXPECT_FLOAT_EQ(Rubies(), rubies);
        EXPECT_EQ(Hint(), "");
        // Let the reloaded weapon wear out again, so no wall breaks in the middle of what follows.
        ASSERT_TRUE(PlayUntil([&] { return Socket(0).IsBroken(); }, 120));
    }
    {
        SCOPED_TRACE("the shop, at the next start");
        // This start brings the evaluation that moves on to the shop.
        Restart();
        Wait(0.6);
        ASSERT_EQ(Hint(), "shopGuide");
        Tap("shop");
        ASSERT_TRUE(Open("shop"));
        EXPECT_EQ(Hint(), "");
        Tap("shop.close");
        EXPECT_FALSE(Open("shop"));
    }
    {
        SCOPED_TRACE("the speed boost");
        Restart();
        Wait(0.6);
        ASSERT_EQ(Hint(), "speedUpButtonGuide");
        // Opening the dialog gives three rubies and buying the boost takes them, so the balance
        // ends where it began.
        const float rubies = Rubies();
        Tap("speed");
        ASSERT_TRUE(Open("speed"));
        EXPECT_FLOAT_EQ(Rubies(), rubies + 3) << "the price of the boost it asks for";
        // The hint inside an opened dialog is given longer than the 0.6 used after a start. The
        // same wait is used for the wheel.
        Wait(1.1);
        ASSERT_EQ(Hint(), "speedUpGuide");
        EXPECT_EQ(Guide().speedUpGuide->Target(), Home().speedX2Dialog->buyButton);
        Tap("speed.close");
        Back();
        EXPECT_TRUE(Open("speed")) << "the guide waits for the boost";
        Tap("speed.buy");
        EXPECT_TRUE(Utils::IsSpeedX2());
        EXPECT_FLOAT_EQ(Rubies(), rubies);
        EXPECT_EQ(Hint(), "");
        Tap("speed.close");
        EXPECT_FALSE(Open("speed"));
    }
    {
        SCOPED_TRACE("the helicopter, called in at the next start");
        Restart();
        // One frame is enough to see the helicopter called in, while its hint still needs the half
        // second.
        Frame();
        EXPECT_EQ(Dump()["helicopter"]["state"], "arriving");
        Wait(0.6);
        ASSERT_EQ(Hint(), "helicopterGuide");
        EXPECT_EQ(Guide().helicopterGuide->Target(), Heli().image);
        Tap("helicopter");
        ASSERT_TRUE(Open("helicopter-offer"));
        EXPECT_EQ(Hint(), "");
        // This panel closes at the first try, unlike the speed and wheel panels. Tapping the
        // helicopter has already finished the step, whereas those two wait for a purchase or a
        // spin made inside them.
        Tap("helicopter-offer.close");
        EXPECT_FALSE(Open("helicopter-offer"));
    }
    {
        SCOPED_TRACE("the wheel, and the spin that ends the guide");
        Restart();
        Wait(0.6);
        ASSERT_EQ(Hint(), "wheelOfFortuneGuide");
        // The gift of five pays for exactly one spin, so the balance is unchanged once the wheel
        // is turned.
        const float rubies = Rubies();
        Tap("wheel");
        ASSERT_TRUE(Open("wheel"));
        EXPECT_FLOAT_EQ(Rubies(), rubies + 5) << "the price of one spin";
        Wait(1.1);
        ASSERT_EQ(Hint(), "wheelOfFortuneSpinGuide");
        EXPECT_EQ(Guide().wheelOfFortuneSpinGuide->Target(), Home().wheelOfFortune->spinButton);
        Tap("wheel.close");
        Back();
        EXPECT_TRUE(Open("wheel")) << "the guide waits for the spin";
        Tap("wheel.spin");
        // The guide counts as done from the tap itself, without waiting for the wheel to stop.
        EXPECT_TRUE(Utils::IsGuideDone());
        EXPECT_FLOAT_EQ(Rubies(), rubies);
        EXPECT_EQ(Hint(), "");
        // Long enough for another evaluation to have shown a hint, so the empty hint means the
        // guide has really ended.
        Wait(1.1);
        EXPECT_EQ(Hint(), "");
        EXPECT_EQ(Dump()["guide"]["step"], "finished");
    }
    {
        SCOPED_TRACE("every control from the start of the next game");
        Restart();
        Wait(1);
        for (const char* control : {"socket:4", "shop", "speed", "helicopter", "wheel"}) {
            EXPECT_TRUE(Reachable(control)) << control;
        }
        EXPECT_TRUE(HeldBack().empty());
        EXPECT_EQ(Hint(), "");
    }
}

}  // namespace
