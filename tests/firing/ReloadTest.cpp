/*
 * Checks what happens to a worn-out weapon: paying 3 rubies on the reload panel to top it up, or
 * dismantling it there. Most tests wear a weapon out in socket 0, tap that socket to open the
 * panel and then use one of its buttons. A reload adds half the maximum durability; a broken
 * weapon also starts firing again at once, while a working one keeps its running interval. The
 * last test runs with the guide on, which gives the rubies and keeps the panel open until the
 * reload is done.
 */
#include <gtest/gtest.h>

#include "FiringFixture.h"
#include "firing/ReloadPanel.h"
#include "shell/MyButton.h"
#include "store/Const.h"
#include "store/Utils.h"

namespace {

using Dravik::Utils;

class Reload : public FiringFixture {
  protected:
    ReloadPanel& Panel() { return *Home().reloadPanel; }
    // A weapon of maximum 25 that wore out in socket 0.
    Weapon* WornOut() {
        // The fourth value is the durability left. With 0 the very first shot, due after 1 s,
        // finds the weapon worn out and breaks the socket, well within the 2 s limit.
        Weapon* w = Socketed(0, {1, 10, 25, 0});
        WaitUntil([&] { return Socket(0).IsBroken(); }, 2);
        return w;
    }
};

TEST_F(Reload, AWornWeaponOfMaximum25ComesBackWith12AndFiresAtOnce) {
    Weapon* w = WornOut();
    ASSERT_TRUE(Socket(0).IsBroken());
    SetRubies(3);
    Tap("socket:0");
    ASSERT_TRUE(Panel().IsActive());
    const float coins = Coins();
    // Called directly, so no frame passes between paying and the checks below, and the immediate
    // shot must come from the call itself.
    Panel().BuyReload();  // what the pay button does
    EXPECT_FLOAT_EQ(Rubies(), 0) << "exactly 3 rubies reload and leave none";
    EXPECT_FALSE(Panel().IsActive());
    // Topped up to 12, and the loop, resuming where it stopped, fired at once.
    EXPECT_EQ(w->durability, 11);
    EXPECT_FLOAT_EQ(Coins(), coins + 10);
    EXPECT_FALSE(SocketDump(0)["broken"]);
    EXPECT_EQ(SocketDump(0)["earningPerSec"], 10);
    EXPECT_EQ(Line().earningPerSec, 10);
    // The immediate shot starts a new interval, so the next one is a full second away.
    EXPECT_NEAR(WaitUntil([&] { return w->durability == 10; }), 1, 0.05) << "then one every interval";
}

TEST_F(Reload, ThePayButtonReloads) {
    Weapon* w = WornOut();
    SetRubies(3);
    Tap("socket:0");
    Tap("reload.pay");
    EXPECT_FLOAT_EQ(Rubies(), 0);
    EXPECT_FALSE(Panel().IsActive());
    EXPECT_EQ(w->durability, 11) << "reloaded to 12, and its first shot came at once";
}

TEST_F(Reload, TheTopUpIsHalfTheMaximumCappedAtTheMaximum) {
    struct Case {
        int maximum, before, after;
    };
    // Half the maximum is rounded down, so 25 gives 12 and 7 gives 3. From 13 of 25 the sum is
    // exactly 25, from 20 it would be 32 and is capped, and from 12 it stops one short at 24.
    const Case cases[] = {{25, 0, 12},  {25, 20, 25}, {25, 13, 25}, {25, 12, 24},
                          {25, 25, 25}, {7, 0, 3},    {30, 2, 17}};
    Weapon* w = Put(0, {});
    for (const Case& c : cases) {
        w->maxDurability = c.maximum;
        w->durability = c.before;
        w->MaxOutDurability();
        EXPECT_EQ(w->durability, c.after) << c.before << " of " << c.maximum;
    }
}

TEST_F(Reload, AWorkingWeaponOnlyGetsTheTopUp) {
    // Taken before the weapon is placed, since the shot below is timed from the placement and not
    // from the reload.
    const double placed = GetScene().Time();
    Weapon* w = Socketed(0, {1, 10, 25, 20});
    // Reloads halfway through the first interval. The top-up from 20 is capped at 25, and the next
    // shot must still come 1 s after the placement: a restarted loop would fire at 1.5 s, an extra
    // shot at once.
    Wait(0.5);
    SetRubies(5);
    Tap("socket:0");
    Tap("reload.pay");
    EXPECT_EQ(w->durability, 25);
    EXPECT_FLOAT_EQ(Rubies(), 2) << "it still costs";
    WaitUntil([&] { return w->durability == 24; });
    EXPECT_NEAR(GetScene().Time() - placed, 1, 0.05) << "its loop was never stopped, so no extra shot";
}

TEST_F(Reload, TooFewRubiesChangeNothing) {
    Weapon* w = WornOut();
    // Just under the cost of 3, so a balance rounded before the comparison would wrongly pass.
    SetRubies(2.5f);
    Tap("socket:0");
    EXPECT_TRUE(Panel().payButton->IsDimmed()) << "the ruby reload looks out of reach";
    Tap("reload.pay");
    EXPECT_FLOAT_EQ(Rubies(), 2.5f);
    EXPECT_EQ(w->durability, 0);
    EXPECT_TRUE(Panel().IsActive()) << "the panel stays open";
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back(), "Not enough rubies!");
}

TEST_F(Reload, AWeaponDroppedOnAWornOutOneGoesBackAndSaysWhy) {
    WornOut();
    Weapon* other = Put(1, {});
    Drag("cell:1", "socket:0");
    EXPECT_EQ(other->Parent(), &Cell(1)) << "back on its cell";
    EXPECT_FALSE(other->shooting);
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back(), Weapon::WORN_SOCKET_MESSAGE);
}

TEST_F(Reload, DismantlingFromThePanelPaysNothingAndFreesTheSocket) {
    // The coins are read after the weapon has worn out, so no late shot can blur the check that
    // dismantling pays nothing.
    WornOut();
    const float coins = Coins();
    Tap("socket:0");
    Tap("reload.dismantle");
    Wait(0.05);
    EXPECT_FALSE(Panel().IsActive());
    EXPECT_FLOAT_EQ(Coins(), coins);
    EXPECT_TRUE(SocketDump(0)["weapon"].is_null());
    EXPECT_FALSE(SocketDump(0)["broken"]);
    EXPECT_EQ(GetScene().Find("socket:0")->FindChild("shooter"), nullptr) << "the copy went with it";
    EXPECT_EQ(Line().earningPerSec, 0);
}

TEST_F(Reload, TheBackKeyAndTheCloseButtonHideThePanel) {
    Socketed(0, {});
    Tap("socket:0");
    ASSERT_TRUE(Panel().IsActive());
    Back();
    EXPECT_FALSE(Panel().IsActive());
    Tap("socket:0");
    Tap("reload.close");
    EXPECT_FALSE(Panel().IsActive());
}

TEST_F(Reload, TapsThatOpenNothing) {
    Tap("socket:1");  // empty
    EXPECT_FALSE(Home().IsDialogShowed());
    Socketed(1, {});
    // With a panel already up, the tap on a socket that does hold a weapon must not open a second
    // one over it.
    Home().ShowUnlockSocketPanel();  // another panel is open
    Tap("socket:1");
    EXPECT_FALSE(Panel().IsActive());
}

class ReloadDuringTheGuide : public Reload {
  protected:
    ReloadDuringTheGuide() { KeepGuideRunning(); }
};

TEST_F(ReloadDuringTheGuide, TheFirstOpeningPaysTheReloadAndThePanelStaysUntilItIsDone) {
    Weapon* w = WornOut();
    // The gift can only be told apart from rubies already held if the balance starts at zero.
    ASSERT_FLOAT_EQ(Rubies(), 0);
    Tap("socket:0");
    EXPECT_FLOAT_EQ(Rubies(), Const::RELOAD_COST) << "the guide's gift";
    EXPECT_TRUE(Utils::GetSocketPanel());
    // Three ways of leaving are tried in a row, and the guide must block each of them; otherwise
    // the player could get past this step without having reloaded.
    Back();
    Tap("reload.close");
    Tap("reload.dismantle");
    EXPECT_TRUE(Panel().IsActive()) << "no way out but the reload";
    EXPECT_EQ(SocketDump(0)["weapon"]["id"], w->Id());
    Tap("reload.pay");
    EXPECT_FALSE(Panel().IsActive());
    EXPECT_TRUE(Utils::GetReloadWeapon());
    EXPECT_EQ(w->durability, 11) << "reloaded to 12 and fired at once";
    // The gift comes once.
    Tap("socket:0");
    EXPECT_FLOAT_EQ(Rubies(), 0);
    // With the reload recorded, the back key closes the panel again as usual.
    Back();
    EXPECT_FALSE(Panel().IsActive());
}

}  // namespace
