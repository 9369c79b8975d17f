// The helicopter: when it comes, how it patrols and leaves, and its offer.
#include <gtest/gtest.h>

#include "BoostersFixture.h"
#include "store/CPrefStore.h"

using Dravik::Utils;

namespace {

// State takes a new dump at each call, so a test may wait or tap and ask again. Price is that of
// the current weapon, the mark below which coins count as short.
class HelicopterTest : public BoostersFixture {
  protected:
    nlohmann::json State() { return Dump()["helicopter"]; }
    std::string StateName() { return State()["state"]; }
    float Price() { return Utils::GetPrice(Utils::GetCurrentWeaponIndex()); }
};

// The first case meets every condition and the others each break one, so a failure points at the
// condition that no longer holds. Both limits are strict: coins equal to the price are not short,
// and 30 s since the last time is not long enough.
TEST_F(HelicopterTest, ItComesOnlyAfterTheGuideWhenCoinsRunShortAndNotTooOften) {
    struct Case {
        const char* what;
        bool guideDone;
        bool shown;  // the guide has shown the helicopter
        float belowPrice;
        double sinceLast;
        bool comes;
    };
    const Case cases[] = {
        {"all hold", true, true, 1, 31, true},
        {"the guide still runs", false, true, 1, 31, false},
        {"the guide never showed it", true, false, 1, 31, false},
        {"coins equal the price", true, true, 0, 31, false},
        {"only 30 s since the last time", true, true, 1, 30, false},
    };
    FinishGuide();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The keys go after the restart, so the scene starts with the guide finished and only the
        // check made by the call below sees the change.
        if (!c.guideDone) CPrefStore::DeleteKey("wheel_fortune_unlock");
        if (!c.shown) CPrefStore::DeleteKey("helicopter_unlock");
        CUtils::SetActionTime(Helicopter::ACTION, Now() - c.sinceLast);
        Heli().OnBalanceDecreased(Price() - c.belowPrice);
        EXPECT_EQ(StateName(), c.comes ? "arriving" : "away");
        EXPECT_EQ(Heli().image->IsActiveSelf(), c.comes);
        // Puts back whichever key the case removed, so that the next case starts from a finished
        // guide again.
        Utils::SetHelicopterUnlock();
        Utils::SetWheelOfFortuneUnlock();
    }
}

TEST_F(HelicopterTest, ItIsCalledByCoinsRunningShortNeverByRubies) {
    FinishGuide();
    // Outlasts the 30 s after the start of the game during which it stays away, so that only the
    // kind of currency decides here.
    Wait(31);
    SetRubies(10);
    CurrencyController::DebitBalance(CurrencyController::RUBY, 5);
    EXPECT_EQ(StateName(), "away") << "spending rubies never calls it";

    // Five above the price less the ten spent leaves five below it, so the debit itself crosses
    // the mark.
    SetCoins(Price() + 5);
    CurrencyController::DebitBalance(CurrencyController::COIN, 10);
    EXPECT_EQ(StateName(), "arriving");
}

TEST_F(HelicopterTest, ABuyWithTooFewCoinsCallsItToo) {
    FinishGuide();
    Wait(31);
    // One coin short, so the purchase cannot be paid and the attempt alone has to call the
    // helicopter.
    SetCoins(Price() - 1);
    Tap("buy");
    EXPECT_EQ(StateName(), "arriving");
}

TEST_F(HelicopterTest, NotBeforeThirtySecondsAfterTheGameStarted) {
    FinishGuide();
    Wait(20);
    // With no coins at all the shortage is certain, which leaves the 20 s since the start as the
    // thing that holds it back.
    SetCoins(0);
    Heli().OnBalanceDecreased(0);
    EXPECT_EQ(StateName(), "away");
}

// Arrival takes 1 s, five loops of 2 s follow, and leaving takes 1 s more. The checks fall at 0.5,
// 1.1, 6, 11.5 and 12.5 s after the call. At 6 s, 5 s of patrol make two whole loops and a half,
// so the count is 2. At 11.5 s the loops have been over for half a second and it is half way out.
TEST_F(HelicopterTest, LeftAloneItPatrolsFiveLoopsAndLeavesWithItsCrate) {
    FinishGuide();
    // Calls it directly, so neither the coins nor the time since the last visit matter in this
    // test.
    Heli().SpawnHelicopter();
    Wait(0.5);
    EXPECT_EQ(StateName(), "arriving");
    Wait(0.6);
    EXPECT_EQ(StateName(), "patrolling");
    EXPECT_EQ(Heli().localScale.x, -1) << "it faces the far end of its patrol";
    Wait(4.9);  // each loop takes 2 s
    EXPECT_EQ(Heli().patrolNumber, 2);
    Wait(5.5);  // 11 s after it was called the patrols are done
    EXPECT_EQ(Heli().patrolNumber, 5);
    EXPECT_EQ(StateName(), "leaving");
    EXPECT_EQ(State()["crate"], true) << "it leaves still carrying its crate";
    EXPECT_TRUE(Heli().IsTappable()) << "and may still be tapped on its way out";
    Wait(1);
    EXPECT_EQ(StateName(), "away");
    EXPECT_FALSE(Heli().image->IsActiveSelf());
    EXPECT_FLOAT_EQ(Heli().localPosition.x, Heli().outPos.x);
    EXPECT_FALSE(Heli().IsTappable());
}

TEST_F(HelicopterTest, ATapHoldsItWhereItsLegEndsAndClosingSendsItAwayEmpty) {
    FinishGuide();
    Heli().SpawnHelicopter();
    Wait(1.5);  // half way out to the far end of the first patrol
    Tap("helicopter");
    ASSERT_TRUE(Offer().IsActive());
    EXPECT_EQ(StateName(), "held");
    // Far longer than the half second left of the leg, so a helicopter that went on patrolling
    // would have moved away from the end by now.
    Wait(3);
    EXPECT_FLOAT_EQ(Heli().localPosition.x, Heli().patrolPos.x) << "it finished the leg and waits there";
    EXPECT_EQ(StateName(), "held");
    Tap("helicopter-offer.close");
    EXPECT_FALSE(Offer().IsActive());
    EXPECT_EQ(StateName(), "leaving");
    // Closing the offer uses up the crate, unlike a helicopter that nobody tapped, and without its
    // crate it can't be tapped again on the way out.
    EXPECT_EQ(State()["crate"], false);
    EXPECT_FALSE(Heli().IsTappable());
    Wait(1.1);
    EXPECT_EQ(StateName(), "away");
}

TEST_F(HelicopterTest, TheVideoPaysTheOfferAndTheHelicopterVanishesAtOnce) {
    FinishGuide();
    Wait(1.1);  // the first video has loaded
    // The offer is worth the weapon two levels above the current one, so index 3 gives the worth
    // of index 5: its earnings times its durability.
    Utils::SetCurrentWeaponIndex(3);
    Heli().SpawnHelicopter();
    Wait(1.5);
    Tap("helicopter");
    EXPECT_FLOAT_EQ(Offer().balance, TemplateWorth(5));
    EXPECT_FLOAT_EQ(Dump()["helicopterOffer"]["balance"].get<float>(), TemplateWorth(5));
    // The length applies from the next video on, so it has to be set before the watch button is
    // tapped.
    SetVideoSeconds(2);
    Wait(0.2);
    const float before = Coins();
    Tap("helicopter-offer.watch");
    ASSERT_TRUE(Video().IsShowing());
    Wait(2.05);
    EXPECT_FALSE(Video().IsShowing());
    EXPECT_FLOAT_EQ(Coins() - before, TemplateWorth(5));
    EXPECT_FALSE(Offer().IsActive());
    EXPECT_EQ(StateName(), "away") << "gone at once, not flying out";
    EXPECT_FALSE(Heli().image->IsActiveSelf());
}

TEST_F(HelicopterTest, TheOfferPastTheTopLevelIsTheTopLevel) {
    FinishGuide();
    // Two levels above the last would run past the end of the table. With 30 levels, index 29
    // would ask for 31 and has to be held at 29.
    Utils::SetCurrentWeaponIndex(TopIndex());
    Heli().SpawnHelicopter();
    Wait(1.5);
    Tap("helicopter");
    EXPECT_FLOAT_EQ(Offer().balance, TemplateWorth(TopIndex()));
    EXPECT_EQ(HelicopterPanel::OfferWeaponIndex(), TopIndex());
}

// In this step of the guide the helicopter needs neither short coins nor the 30 s wait, as it is
// already arriving a tenth of a second after the restart. It is tapped while still flying in, so
// it must accept taps before its patrol begins.
TEST_F(HelicopterTest, DuringTheGuideItComesAtOnceAfterTheBoostWasBought) {
    // The guide has reached the boost: every step before it is done.
    Utils::SetBuyedWeapon(2);
    Utils::SetMergedWeapon();
    Utils::SetShootWeapon();
    Utils::SetSocketPanel();
    Utils::SetReloadWeapon();
    Utils::SetLockedSocket();
    Utils::SetShopUnlock();
    Utils::SetSpeedUpButton();
    Utils::SetSpeedUpUnlock();
    Restart();
    Wait(0.1);
    EXPECT_EQ(StateName(), "arriving");
    Tap("helicopter");
    EXPECT_TRUE(Utils::GetHelicopterUnlock()) << "opening its offer moves the guide on";
}

}  // namespace
