/*
 * Checks what the game pays for time spent away: how an absence becomes shots, how these wear the
 * socketed weapons, and how the resulting offer of coins and wall damage is claimed, doubled,
 * refused or kept. Check() sets the length of the absence and then runs the home controller's
 * check, which opens the panel if there is something to offer. The weapon used again and again has
 * simple numbers: 10 s of firing at 0.5 s a shot is 20 shots, so 80 coins, 40 damage and 20 points
 * of wear.
 */
#include <gtest/gtest.h>

#include "firing/ShootWeapon.h"
#include "home/OfflineEarning.h"
#include "home/SessionFixture.h"

class OfflineEarningTest : public SessionFixture {
  protected:
    // Looked up at every call, so it still finds the right panel after Restart() has replaced the
    // home scene.
    OfflineEarning& Panel() { return *Home().offEarning; }
    // The absence must be set first, because the check reads it.
    void Check(double away) {
        AwayFor(away);
        Home().CheckAndShowOfflineEarning();
    }
};

TEST_F(OfflineEarningTest, LessThanAMinuteAwayPaysNothing) {
    Weapon* w = Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    Check(59);
    EXPECT_FALSE(Open("offline"));
    EXPECT_EQ(w->durability, 100) << "no wear either";
}

TEST_F(OfflineEarningTest, TimeAwayWearsTheWeaponsAndOffersWhatTheyEarned) {
    // Away for 10 s of shooting at the content's pace (1060 s with the defaults).
    struct Case {
        // Wear counts whole shots and so is an int, while pay counts fractions of a shot and needs
        // a float.
        const char* what;
        WeaponFigures figures;
        int durabilityAfter;
        float shots;
        bool broken;
    };
    // Lifetime is the seconds per shot times the durability left: 0.5 * 100 = 50 s, 2 * 3 = 6 s, 3
    // * 50 = 150 s. If it outlasts the 10 s, the time decides the shots, otherwise the durability
    // does. The last case pays 3.33 * 4 = 13.33 coins but wears only 3 points.
    const Case cases[] = {
        {"lifetime 50 s > 10 s: 20 shots",
         {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2},
         80,
         20,
         false},
        {"lifetime 6 s <= 10 s: every shot left",
         {.speed = 2, .earnings = 4, .maxDurability = 3, .damage = 2},
         0,
         3,
         true},
        {"10 s over 3 s: 3 whole shots worn, 3.33 paid",
         {.speed = 3, .earnings = 4, .maxDurability = 50, .damage = 2},
         47,
         10.f / 3.f,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Weapon* w = Socketed(0, c.figures);
        Check(AwayFiring(10));
        ASSERT_TRUE(Open("offline"));
        EXPECT_EQ(w->durability, c.durabilityAfter);
        EXPECT_FLOAT_EQ(Panel().value, c.shots * 4);
        EXPECT_FLOAT_EQ(Panel().damage, c.shots * 2);
        EXPECT_EQ(Socket(0).IsBroken(), c.broken);
        if (c.broken) {
            EXPECT_FLOAT_EQ(w->shootWeapon->DurabilityBarValue(), 0.f);
        }
        // Clear the board for the next case.
        Panel().ClaimClick();
        w->DismantleWeapon(false);
        Wait(0.1);
    }
}

TEST_F(OfflineEarningTest, NothingEarningMeansNoPanelEvenAfterDays) {
    Check(3 * 86400.0);
    EXPECT_FALSE(Open("offline")) << "an empty firing line";
    Weapon* worn = Socketed(0, {.durability = 0});
    Wait(1.2);  // the worn weapon notices on its first interval
    ASSERT_TRUE(Socket(0).IsBroken());
    Check(3 * 86400.0);
    EXPECT_FALSE(Open("offline")) << "only a worn-out weapon";
    EXPECT_EQ(worn->durability, 0);
}

TEST_F(OfflineEarningTest, ClaimingPaysTheCoinsAndHitsTheWallOnce) {
    Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    Check(AwayFiring(10));
    // Coins and health are read before the tap, so both checks measure the claim alone: 20 shots
    // pay 4 coins and deal 2 damage each.
    const float coins = Coins();
    const float health = Wall().currentHealth;
    Tap("offline.claim");
    EXPECT_FALSE(Open("offline"));
    EXPECT_FLOAT_EQ(Coins(), coins + 80);
    EXPECT_FLOAT_EQ(Wall().currentHealth, health - 40);
    EXPECT_FALSE(Home().coinRain->IsActive()) << "the coin rain goes with the panel";
}

TEST_F(OfflineEarningTest, PayToDoubleWithExactlyThreeRubies) {
    Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    Check(AwayFiring(10));
    // Exactly the price, so the comparison must accept an equal balance and leave zero.
    SetRubies(3);
    const float coins = Coins();
    const float health = Wall().currentHealth;
    Tap("offline.double");
    EXPECT_FLOAT_EQ(Rubies(), 0);
    EXPECT_FLOAT_EQ(Coins(), coins + 160);
    EXPECT_FLOAT_EQ(Wall().currentHealth, health - 80) << "twice the damage, in one hit";
    EXPECT_FALSE(Open("offline"));
}

TEST_F(OfflineEarningTest, TooFewRubiesToDoubleLeavesThePanelOpen) {
    Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    Check(AwayFiring(10));
    // Balances are floats. Half a ruby short must not be rounded up to the price, and a refusal
    // takes and pays nothing.
    SetRubies(2.5f);
    const float coins = Coins();
    Tap("offline.double");
    EXPECT_TRUE(Open("offline"));
    EXPECT_FLOAT_EQ(Rubies(), 2.5f);
    EXPECT_FLOAT_EQ(Coins(), coins);
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back(), "Not enough rubies!");
}

TEST_F(OfflineEarningTest, TheBackKeyClaimsThePlainAmount) {
    Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    Check(AwayFiring(10));
    const float coins = Coins();
    Back();
    EXPECT_FALSE(Open("offline"));
    EXPECT_FLOAT_EQ(Coins(), coins + 80);
}

// The weapons were worn for an offer the moment it was made: a second
// absence adds to an unclaimed one, and closing the game keeps it.
TEST_F(OfflineEarningTest, AnUnclaimedOfferGrowsWithTheNextAbsenceAndSurvivesARestart) {
    Weapon* w = Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    // Each absence takes 20 points off the durability, 100 to 80 to 60, and adds 80 coins and 40
    // damage to the offer.
    Check(AwayFiring(10));
    Check(AwayFiring(10));
    EXPECT_EQ(w->durability, 60) << "worn again for the second absence only";
    EXPECT_FLOAT_EQ(Panel().value, 160);
    EXPECT_FLOAT_EQ(Panel().damage, 80);
    // Being under a minute, this absence adds nothing, so the figures checked below must come from
    // the stored offer.
    Restart(30);  // too short to earn more
    // After a restart the check waits half a second for the one socketed weapon.
    Wait(0.6);
    ASSERT_TRUE(Open("offline")) << "offered again at the next start";
    EXPECT_FLOAT_EQ(Panel().value, 160);
    const float coins = Coins();
    Tap("offline.claim");
    EXPECT_FLOAT_EQ(Coins(), coins + 160);
    // A second restart shows that the claim also cleared the stored offer, not just the panel.
    Restart(30);
    Wait(0.6);
    EXPECT_FALSE(Open("offline")) << "and never paid twice";
}

TEST_F(OfflineEarningTest, PausingAndResumingLaterRunsTheCheck) {
    Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    GetApp().Pause(true);
    // The clock runs on while the game is paused. This goes the way a real absence does, without
    // Check(), and the tolerance of 4 below is the pay of one shot.
    Wait(AwayFiring(10));
    GetApp().Pause(false);
    EXPECT_TRUE(Open("offline"));
    EXPECT_NEAR(Panel().value, 80, 4) << "about 10 s of fire";
}

TEST_F(OfflineEarningTest, TheDumpShowsTheOffer) {
    Socketed(0, {.speed = 0.5f, .earnings = 4, .maxDurability = 100, .damage = 2});
    Check(AwayFiring(10));
    const auto offline = Dump()["offline"];
    EXPECT_TRUE(offline["shown"].get<bool>());
    EXPECT_FLOAT_EQ(offline["value"].get<float>(), 80);
    EXPECT_FLOAT_EQ(offline["damage"].get<float>(), 40);
    EXPECT_FLOAT_EQ(offline["pendingValue"].get<float>(), 80);
    // The expected texts are built from AwayText() and the current rate, so changed settings do
    // not break the test.
    EXPECT_EQ(offline["away"], OfflineEarning::AwayText(AwayFiring(10)));
    EXPECT_EQ(offline["pace"], "Your weapons fired at 1/" + std::to_string(Home().offlineRate) +
                                   " pace, until their shots ran out");
}

TEST(OfflineAwayText, SaysHowLongThePlayerWasAway) {
    // Units are cut, not rounded: 1060 s is 17.67 min and reads 17. Minutes after hours are padded
    // to two digits, and from a day on the text gives days and hours.
    const std::pair<double, const char*> cases[] = {{59, "You were away 59 s"},
                                                    {1060, "You were away 17 min"},
                                                    {8 * 3600 + 5 * 60, "You were away 8 h 05 min"},
                                                    {3 * 86400 + 7200, "You were away 3 d 2 h"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(OfflineEarning::AwayText(seconds), text);
}
