/*
 * Checks the bonus socket, number 4, which is open only for a limited time. Its state hangs on one
 * stored end time: unlocking and video rewards push that time out, and once it passes the socket
 * locks and gives its weapon back. Tests unlock the socket first, then drag a weapon in from its
 * cell, and use CloseIn to bring the end near instead of waiting out the whole duration. Unlike in
 * a plain socket, the weapon stays on its cell while a copy does the firing, so many checks look
 * at both places. The last test runs with the guide on, where the first opening is free.
 */
#include <gtest/gtest.h>

#include "FiringFixture.h"
#include "firing/ReloadPanel.h"
#include "firing/UnlockSocketPanel.h"
#include "platform/Label.h"
#include "store/CUtils.h"
#include "store/Utils.h"

namespace {

using Dravik::Utils;

class BonusSocket : public FiringFixture {
  protected:
    // Seconds until the socket closes; negative once the end time has passed.
    double Left() { return WeaponSocketLocked::EndTime() - CUtils::GetCurrentTime(); }
    // Ends the open time `seconds` from now.
    void CloseIn(double seconds) {
        // Overwrites the stored end time itself, so a negative value puts the end in the past.
        CUtils::SetActionTime(WeaponSocketLocked::SLOT_ACTION, CUtils::GetCurrentTime() + seconds);
    }
    int Count(const std::vector<std::string>& texts, const std::string& text) {
        return static_cast<int>(std::count(texts.begin(), texts.end(), text));
    }
    UnlockSocketPanel& Offer() { return *Home().unlockSocketPanel; }
};

TEST_F(BonusSocket, ItStartsLockedAndRefusesWeapons) {
    EXPECT_TRUE(SocketDump(4)["bonus"]);
    EXPECT_TRUE(SocketDump(4)["locked"]);
    EXPECT_EQ(Bonus().art, Bonus().locked);
    // Calls the socket directly, without a drag, so it is PlaceWeapon itself that has to refuse.
    Bonus().PlaceWeapon(Put(0, {}));
    EXPECT_TRUE(Bonus().IsEmpty());
}

TEST_F(BonusSocket, UnlockingLeavesExactlyTheDurationAndTimeLeftIsKept) {
    Bonus().UnlockSocket();
    EXPECT_NEAR(Left(), Home().bonusSocketDuration, 1e-6);
    EXPECT_FALSE(SocketDump(4)["locked"]);
    EXPECT_EQ(Bonus().art, Bonus().regular);
    Wait(1.01);
    ASSERT_TRUE(Bonus().timeText->IsActive());
    EXPECT_EQ(Bonus().timeText->text, "1:59") << "the time left shows on the socket";
    // 30 s left, a 25 s video of another kind: the reward gives the 25 s back.
    CloseIn(30);
    // After 25 of the 30 seconds 5 are left, and the reward's 25 bring it back to 30.
    Wait(25);
    Bonus().AddSocketTime(25);
    EXPECT_NEAR(Left(), 30, 1e-3);
    // Time already run out counts as none, never as a debt.
    CloseIn(-500);
    // Counting from the old end would give -490; the 10 seconds must start from now.
    Bonus().AddSocketTime(10);
    EXPECT_NEAR(Left(), 10, 1e-3);
}

TEST_F(BonusSocket, ItsWeaponNeverWearsAndStaysFadedOnItsCell) {
    Bonus().UnlockSocket();
    // The values are seconds between shots, earnings per shot and maximum durability. At 0.5 s a
    // shot, five seconds give ten shots of 10 coins, and the line earns 20 a second.
    Weapon* w = Put(0, {0.5f, 10, 20});
    Drag("cell:0", "socket:4");
    ASSERT_TRUE(w->shooting);
    const float coins = Coins();
    Wait(5);
    EXPECT_FLOAT_EQ(Coins(), coins + 100) << "ten paying shots";
    EXPECT_EQ(w->durability, 20);
    EXPECT_EQ(Dump()["cells"][0]["piece"]["id"], w->Id()) << "still on its cell";
    EXPECT_EQ(SocketDump(4)["weapon"]["id"], w->Id()) << "and in the socket, the same weapon";
    EXPECT_FLOAT_EQ(w->color.a, 0.5f);
    EXPECT_FALSE(w->shootWeapon->durabilityBar->Parent()->IsActiveSelf()) << "no durability bar";
    EXPECT_EQ(Line().earningPerSec, 20);
    // A drop onto its cell is sent back like onto a crate.
    Weapon* other = Put(1, {});
    Drag("cell:1", "cell:0");
    EXPECT_EQ(Dump()["cells"][1]["piece"]["id"], other->Id());
}

TEST_F(BonusSocket, OnExpiryTheCopyFliesBackAndTheWeaponIsFreeWithItsTopUp) {
    Bonus().UnlockSocket();
    // Starts at durability 5 of 20. The socket closes about 0.7 s after the drop, before the first
    // 1 s interval is over, and bonus shots cause no wear anyway, so the final 15 comes from the
    // top-up alone.
    Weapon* w = Put(0, {1, 10, 20, 5});
    Drag("cell:0", "socket:4");
    Wait(0.5);
    // Cleared so that the first pulse found afterwards belongs to the expiry and not to the drag.
    Headless().haptics->Clear();
    CloseIn(0.2);
    WaitUntil([&] { return Bonus().IsLocked(); }, 1);
    EXPECT_EQ(w->durability, 15) << "5 plus half of 20";
    EXPECT_EQ(Bonus().art, Bonus().locked);
    EXPECT_TRUE(Bonus().IsEmpty());
    EXPECT_EQ(Line().earningPerSec, 0) << "the totals drop by its share";
    EXPECT_EQ(Count(Toasts(), WeaponSocketLocked::EXPIRED_MESSAGE), 1);
    ASSERT_FALSE(Headless().haptics->Pulses().empty());
    EXPECT_EQ(Headless().haptics->Pulses().front(), platform::HapticPulse::Warning);
    EXPECT_TRUE(w->shooting) << "until the copy is back";
    // Locking and release are two steps: the socket is empty at once, but the weapon counts as
    // shooting until its copy has flown back. Only then are its links dropped, its full colour
    // restored and dragging possible.
    WaitUntil([&] { return !w->shooting; }, 2);
    EXPECT_FALSE(w->shootWeapon);
    EXPECT_FALSE(w->weaponSocket);
    EXPECT_FLOAT_EQ(w->color.a, 1);
    Drag("cell:0", "cell:2");
    EXPECT_EQ(Dump()["cells"][2]["piece"]["id"], w->Id()) << "free to drag again";
}

// The expiry top-up is capped: 20 plus half of 20 stays at the maximum of 20.
TEST_F(BonusSocket, AFullWeaponStaysFullOnExpiry) {
    Bonus().UnlockSocket();
    Weapon* w = Put(0, {1, 10, 20});
    Drag("cell:0", "socket:4");
    CloseIn(0.5);
    Wait(2);
    EXPECT_EQ(w->durability, 20);
    EXPECT_FALSE(w->shooting);
}

TEST_F(BonusSocket, ExpiryWithTheSocketEmptyStillTellsThePlayer) {
    Bonus().UnlockSocket();
    CloseIn(0.1);
    Wait(0.3);
    EXPECT_TRUE(SocketDump(4)["locked"]);
    EXPECT_EQ(Bonus().art, Bonus().locked);
    EXPECT_EQ(Count(Toasts(), WeaponSocketLocked::EXPIRED_MESSAGE), 1);
    // The end time stays in the past from here on, so a check repeated each frame would show the
    // message again.
    Wait(1);
    EXPECT_EQ(Count(Toasts(), WeaponSocketLocked::EXPIRED_MESSAGE), 1) << "once";
}

TEST_F(BonusSocket, TimeThatRanOutWhileClosedLocksItQuietly) {
    Bonus().UnlockSocket();
    // The restart skips ahead a minute beyond the whole duration, so the end passes while the game
    // is not running. The socket must come up locked without the message a player would see during
    // play.
    Restart(Home().bonusSocketDuration + 60.0);
    Wait(0.5);
    EXPECT_TRUE(SocketDump(4)["locked"]);
    EXPECT_EQ(Count(Toasts(), WeaponSocketLocked::EXPIRED_MESSAGE), 0);
    EXPECT_DOUBLE_EQ(Dump()["bonusSocketEnd"].get<double>(), WeaponSocketLocked::EndTime());
}

TEST_F(BonusSocket, ItStaysOpenAcrossARestart) {
    Bonus().UnlockSocket();
    Restart(30);
    Wait(0.1);
    EXPECT_FALSE(SocketDump(4)["locked"]);
    // The clock kept running while the game was closed, so the 30 s away and the 0.1 s wait are
    // both gone from the duration.
    EXPECT_NEAR(Left(), Home().bonusSocketDuration - 30 - 0.1, 0.05);
}

TEST_F(BonusSocket, ATapOnTheLockedSocketOpensTheOfferAndTheBackKeyClosesIt) {
    Tap("socket:4");
    EXPECT_TRUE(Offer().IsActive());
    EXPECT_TRUE(Home().IsDialogShowed());
    EXPECT_TRUE(Bonus().IsLocked());
    Back();
    EXPECT_FALSE(Offer().IsActive());
    Tap("socket:4");
    Tap("unlock.close");
    EXPECT_FALSE(Offer().IsActive());
}

TEST_F(BonusSocket, DismantlingItsWeaponFreesTheSocketAndTheCell) {
    Bonus().UnlockSocket();
    Put(0, {});
    Drag("cell:0", "socket:4");
    Tap("socket:4");
    ASSERT_TRUE(Home().reloadPanel->IsActive());
    // The one weapon is in two places, so dismantling has to clear both the socket and the home
    // cell, and it must not cost the player the remaining open time.
    Tap("reload.dismantle");
    Wait(0.05);
    EXPECT_TRUE(Bonus().IsEmpty());
    EXPECT_TRUE(Dump()["cells"][0]["piece"].is_null());
    EXPECT_FALSE(Bonus().IsLocked());
}

class BonusSocketDuringTheGuide : public BonusSocket {
  protected:
    // Set in the constructor, which GoogleTest runs before SetUp.
    BonusSocketDuringTheGuide() { KeepGuideRunning(); }
};

TEST_F(BonusSocketDuringTheGuide, TheFirstTapOpensItForFreeAndLaterTapsOpenTheOffer) {
    // The guide brings the bonus socket out once the first reload is done.
    Utils::SetBuyedWeapon(2);
    Utils::SetMergedWeapon();
    Utils::SetShootWeapon();
    Utils::SetSocketPanel();
    Utils::SetReloadWeapon();
    // The progress flags are stored first, and the restart then brings the game up with them, at
    // the step where the bonus socket is next.
    Restart();
    Wait(1);
    Tap("socket:4");
    EXPECT_FALSE(Bonus().IsLocked());
    EXPECT_FALSE(Offer().IsActive());
    EXPECT_TRUE(Utils::GetLockedSocket());
    EXPECT_NEAR(Left(), Home().bonusSocketDuration, 2 * App::FRAME) << "the tap's frames aside";
    // The free opening is made to run out, so the same tap meets a locked socket again, this time
    // with the guide's step already recorded.
    CloseIn(0.1);
    Wait(0.3);
    ASSERT_TRUE(Bonus().IsLocked());
    Tap("socket:4");
    EXPECT_TRUE(Offer().IsActive());
}

}  // namespace
