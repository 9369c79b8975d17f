/*
 * Checks the firing loop of socketed weapons: when shots fall due, what each one pays and wears,
 * and when firing stops. A weapon in a socket fires through a copy that waits one interval, shoots
 * and waits again; durability drops with each paying shot, and the shot after the last one breaks
 * the socket. The speed boost halves an interval only if it is on when that interval begins, and
 * while the wall is being replaced shots have no effect. Times are measured by stepping frames,
 * hence the small tolerances. The last tests cover restored weapons, which start through a timer,
 * and drops onto sockets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FiringFixture.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "store/Utils.h"

namespace {

class Shooting : public FiringFixture {
  protected:
    // Counts from the start of the recorded list and clears nothing, so callers compare two
    // readings.
    int Effects(const std::string& clip) {
        int n = 0;
        for (const auto& call : Headless().audio->EffectsPlayed()) n += call.clip == clip;
        return n;
    }
};

TEST_F(Shooting, PerSecondFiguresRoundHalfToEven) {
    struct Case {
        float figure, speed, perSecond;
    };
    // Exact halves go to the even neighbour, so 7.5 gives 8 but 2.5 gives 2, where ordinary
    // rounding would give 3. The other rows are not halves and simply go to the nearest whole
    // number.
    const Case cases[] = {
        {15, 2, 8},     // 7.5 goes to the even 8
        {12.5f, 5, 2},  // 2.5 goes to the even 2
        {7, 2, 4},      // 3.5 -> 4
        {10, 3, 3},     // 3.33 -> 3
        {5, 1.6f, 3},   // 3.125 -> 3
        {3, 1.6f, 2},   // 1.875 -> 2
        {0, 1, 0},
    };
    // One weapon serves all the cases: both figures are worked out from its current fields, so
    // overwriting those is enough.
    Weapon* w = Put(0, {});
    for (const Case& c : cases) {
        w->earnings = c.figure;
        w->damage = c.figure;
        w->speed = c.speed;
        EXPECT_EQ(w->GetEarningPerSecond(), c.perSecond) << c.figure << " over " << c.speed;
        EXPECT_EQ(w->GetDamagePerSecond(), c.perSecond) << c.figure << " over " << c.speed;
    }
}

TEST_F(Shooting, DurabilityDPaysDShotsAndTheSocketBreaksOnTheNextInterval) {
    const float coins = Coins();
    Weapon* w = Socketed(0, {1, 10, 25, 3});
    EXPECT_EQ(Line().earningPerSec, 10);
    // Shots fall at 1, 2 and 3 s and use up the durability of 3. The extra half second keeps the
    // check clear of the fourth, at 4 s.
    Wait(3.5);  // three intervals: three paying shots
    EXPECT_FLOAT_EQ(Coins(), coins + 30);
    EXPECT_EQ(w->durability, 0);
    EXPECT_FALSE(Socket(0).IsBroken()) << "the wear is noticed only on the next shot";
    EXPECT_EQ(Line().earningPerSec, 10);
    // Now at 4.5 s: the fourth interval has ended, found nothing left to fire with, broken the
    // socket and taken the weapon out of the line's totals.
    Wait(1);
    EXPECT_FLOAT_EQ(Coins(), coins + 30) << "the worn-out shot pays nothing";
    EXPECT_TRUE(SocketDump(0)["broken"]);
    EXPECT_EQ(SocketDump(0)["weapon"]["id"], w->Id()) << "the weapon stays in its socket";
    EXPECT_EQ(Line().earningPerSec, 0);
    EXPECT_EQ(Line().damagePerSec, 0);
    EXPECT_FALSE(w->shootWeapon->IsFiring());
    // Three more intervals prove that the loop has really stopped.
    Wait(3);
    EXPECT_FLOAT_EQ(Coins(), coins + 30);
}

TEST_F(Shooting, APayingShotPunchesFlashesBurstsCoinsAndDamagesTheWall) {
    const float health = Wall().currentHealth;
    // The weapon starts full at 25, and the last value is its damage of 7.
    Weapon* w = Socketed(1, {1, 10, 25, -1, 7});
    const int goals = Effects("goal");
    Headless().haptics->Clear();
    // Stops on the frame of the first shot, because the punch and the flash last only a moment and
    // a fixed wait could miss them.
    WaitUntil([&] { return w->durability < 25; });
    ShootWeapon& copy = *w->shootWeapon;
    EXPECT_TRUE(GetScene().GetTweens().IsTweening(*copy.body)) << "the punch";
    EXPECT_GT(copy.fireEffect->color.a, 0.f) << "the muzzle flash";
    EXPECT_EQ(Effects("goal"), goals + 1);
    ASSERT_FALSE(Headless().haptics->Pulses().empty());
    EXPECT_EQ(Headless().haptics->Pulses().back(), platform::HapticPulse::Light);
    EXPECT_FLOAT_EQ(Wall().currentHealth, health - 7);
    // 7 of 150 is 4.67 percent, shown rounded to 5.
    EXPECT_EQ(WallDump()["destroyed"], "5%") << "7 of 150";
    // The coins burst on the wall above the socket.
    const platform::Object* coin = GetScene().Find("coin-effect");
    ASSERT_NE(coin, nullptr);
    const platform::Vec3 at = coin->WorldPosition();
    const platform::Vec3 socket = Socket(1).WorldPosition();
    // The burst is checked against a range around the socket, not one exact spot: about a unit to
    // either side, and between 1 and 3.9 above it.
    EXPECT_LT(std::fabs(at.x - socket.x), 1.01f);
    EXPECT_GT(at.y, socket.y + 1.0f);
    EXPECT_LT(at.y, socket.y + 3.9f);
}

// In a plain socket the weapon leaves its cell empty, yet remembers which cell it came from. The
// bar shows durability over maximum, so 10 of 20 is 0.5, and one shot later it is 9 of 20.
TEST_F(Shooting, APlainSocketParksTheWeaponAndItsBarFollowsTheWear) {
    Weapon* w = Socketed(0, {1, 10, 20, 10});
    EXPECT_TRUE(Dump()["cells"][0]["piece"].is_null()) << "only the copy is seen";
    EXPECT_EQ(SocketDump(0)["weapon"]["cell"], 0) << "it keeps its home cell";
    EXPECT_FLOAT_EQ(w->shootWeapon->DurabilityBarValue(), 0.5f);
    Wait(1.05);
    EXPECT_FLOAT_EQ(w->shootWeapon->DurabilityBarValue(), 9.f / 20.f);
}

TEST_F(Shooting, WaitsBegunDuringTheBoostAreHalved) {
    // The boost is on before the weapon is placed, so the first 3 s interval is already cut to 1.5
    // s.
    Boost(100);
    Weapon* w = Socketed(0, {3, 10, 25});
    const double first = WaitUntil([&] { return w->durability == 24; });
    EXPECT_NEAR(first, 1.5, 0.05);
    const double second = WaitUntil([&] { return w->durability == 23; });
    EXPECT_NEAR(second, 1.5, 0.05);
}

TEST_F(Shooting, AWaitBegunBeforeTheBoostRunsItsFullLength) {
    Weapon* w = Socketed(0, {3, 10, 25});
    // One second of the 3 s interval has gone when the boost starts. The remaining 2 s run in
    // full, and only the next interval drops to 1.5 s.
    Wait(1);
    Boost(100);
    const double first = WaitUntil([&] { return w->durability == 24; });
    EXPECT_NEAR(first, 2, 0.05) << "the 3 s wait under way is not cut short";
    const double second = WaitUntil([&] { return w->durability == 23; });
    EXPECT_NEAR(second, 1.5, 0.05);
    const float coins = Coins();
    WaitUntil([&] { return w->durability == 22; });
    EXPECT_FLOAT_EQ(Coins(), coins + 10) << "the boost doubles the shots, not the pay";
}

TEST_F(Shooting, ShotsWhileTheWallFallsAndSlidesInPayAndWearNothing) {
    // A very short interval, so many shots fall due while the wall is away, and durability of 1000
    // keeps the weapon from wearing out meanwhile.
    Weapon* w = Socketed(0, {0.1f, 10, 1000});
    Wait(0.35);
    // A hit for all the remaining health brings the wall down at once.
    Wall().HitWall(Wall().currentHealth);
    ASSERT_TRUE(Wall().IsFalling());
    const float coins = Coins();
    const int durability = w->durability;
    const int punches = Effects("goal");
    // Shooting comes back when the new wall has slid in, so the idle time is the fall plus the
    // slide.
    const double idle = WaitUntil([&] { return Wall().IsShootingEnabled(); });
    EXPECT_NEAR(idle, WallManager::FALL_TIME + WallManager::SLIDE_IN_TIME, 0.05);
    EXPECT_FLOAT_EQ(Coins(), coins);
    EXPECT_EQ(w->durability, durability);
    EXPECT_EQ(Effects("goal"), punches) << "no shot sound either";
    EXPECT_FLOAT_EQ(Wall().currentHealth, Wall().FullHealth()) << "the new wall came in whole";
    EXPECT_EQ(WallDump()["level"], 1);
    // Long enough for at least one 0.1 s interval to end after the new wall is in place.
    Wait(0.25);
    EXPECT_GT(Coins(), coins) << "the next wall pays again";
    EXPECT_LT(w->durability, durability);
}

TEST_F(Shooting, AWeaponMadeWhileTheWallFallsWaitsForTheNextWall) {
    Wall().HitWall(Wall().currentHealth);
    // Created after the fall began, so it cannot have been told to stop along with earlier
    // weapons; it has to pick up the wall's state when it is made and still be released with the
    // next wall.
    Weapon* late = Put(1, {});
    EXPECT_FALSE(late->canShoot);
    WaitUntil([&] { return Wall().IsShootingEnabled(); });
    EXPECT_TRUE(late->canShoot);
}

TEST_F(Shooting, ARestoredWornOutWeaponEntersItsSocketBroken) {
    // What the board restore does for a weapon saved with durability 0.
    Weapon* w = Home().SpawnAWeapon(0, &Cell(2), false, 0, &Socket(1));
    ASSERT_NE(w, nullptr);
    w->StartShootInSecond(0);
    // Far less than one interval: a weapon restored with nothing left is broken from the start and
    // does not wait for a failed shot.
    Wait(0.05);
    EXPECT_TRUE(SocketDump(1)["broken"]);
    EXPECT_EQ(SocketDump(1)["weapon"]["durability"], 0);
    EXPECT_EQ(Line().earningPerSec, 0);
    const float coins = Coins();
    // One interval and a little more, in which a loop started by mistake would have fired.
    Wait(w->speed + 0.1);
    EXPECT_FLOAT_EQ(Coins(), coins);
    EXPECT_TRUE(Socket(1).IsBroken());
}

TEST_F(Shooting, AWornOutWeaponComesBackBrokenAfterARestart) {
    // With durability 1 it pays once at 1 s and breaks at 2 s, just before the wait of 2.1 s ends.
    Socketed(3, {1, 10, 25, 1});
    Wait(2.1);
    ASSERT_TRUE(Socket(3).IsBroken());
    Restart();
    Wait(0.6);  // the restore starts socketed weapons through the timer
    EXPECT_TRUE(SocketDump(3)["broken"]);
    EXPECT_EQ(SocketDump(3)["weapon"]["durability"], 0);
    EXPECT_TRUE(SocketDump(3)["weapon"]["shooting"]);
    EXPECT_EQ(Dump()["perSecond"]["earningPerSec"], 0);
}

TEST_F(Shooting, AStaggeredRestartThatFindsTheWeaponAlreadyFiringAddsNoSecondGun) {
    // A weapon restored for the bonus socket waits on its cell for its turn;
    // the player drops it into a plain socket first.
    Weapon* w = Put(0, {1, 10, 25});
    // This start is still pending when the drag puts the weapon in a socket and sets it firing.
    // When the timer runs out it must find the weapon already shooting and do nothing.
    w->StartShootInSecond(0.5f);
    Drag("cell:0", "socket:1");
    ASSERT_TRUE(w->shooting);
    Wait(1.6);
    int guns = 0;
    // Counts the firing copies in the socket. A second one would also fire within the 1.6 s and
    // bring the durability to 23 instead of 24.
    for (platform::Object* child : Socket(1).Children()) guns += child->Kind() == "ShootWeapon";
    EXPECT_EQ(guns, 1);
    EXPECT_EQ(w->durability, 24) << "one shot a second, not two";
}

TEST_F(Shooting, DroppingAWeaponOnASocketStartsIt) {
    Weapon* w = Put(0, {});
    Drag("cell:0", "socket:2");
    EXPECT_TRUE(w->shooting);
    EXPECT_EQ(SocketDump(2)["weapon"]["id"], w->Id());
    EXPECT_EQ(Line().earningPerSec, 10);
}

TEST_F(Shooting, TheLockedBonusSocketRefusesADrop) {
    Put(0, {});
    // Nothing has unlocked socket 4 here, so the weapon must end up back on its cell, not firing.
    Drag("cell:0", "socket:4");
    EXPECT_TRUE(SocketDump(4)["weapon"].is_null());
    EXPECT_FALSE(Dump()["cells"][0]["piece"]["shooting"]);
}

}  // namespace
