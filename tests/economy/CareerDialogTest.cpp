/*
 * Drives the career dialog through a running game session, by taps and typed keys, and checks both
 * its statistics page and its upgrades page. Text entered in the amount field settles how many
 * speed points are asked for and what they cost. The exchange then turns coins into those points,
 * and the points in turn buy socket levels, which raise what a shot pays. Balances and levels
 * belong to the session rather than to the dialog, so a test that depends on them sets them up
 * itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/AmountInputField.h"
#include "economy/CareerDialog.h"
#include "economy/ExchangeSpeedDialog.h"
#include "economy/SocketItem.h"
#include "economy/StatsInfo.h"
#include "economy/TrimNumberText.h"
#include "home/SessionFixture.h"
#include "platform/Label.h"
#include "shell/TabBehaviour.h"
#include "store/Const.h"

using Dravik::Utils;

class CareerDialogTest : public SessionFixture {
  protected:
    CareerDialog& Career() { return *Home().career; }
    ExchangeSpeedDialog& Exchange() { return *Career().exchange; }
    AmountInputField& Field() { return *Exchange().amountInput; }
    // The dialog opens on page 0, so reaching the exchange and the socket levels takes a second
    // tap. A failed ASSERT leaves this helper but not the test that called it.
    void OpenUpgrades() {
        Tap("career");
        Tap("career.tab:1");
        ASSERT_EQ(Career().tab->currentTab, 1);
    }
    // Taps one keypad button per character, so a string may hold only characters that have a key
    // of their own. The erase key has the longer name "del" and must be tapped directly.
    void Type(const std::string& keys) {
        for (char k : keys) Tap("career.key:" + std::string(1, k));
    }
    float SpeedPoints() { return CurrencyController::GetBalance(CurrencyController::SPEED); }
};

TEST_F(CareerDialogTest, AFreshInstallShowsTheFirstWeaponAsTheBest) {
    Tap("career");
    ASSERT_TRUE(Open("career"));
    EXPECT_EQ(Career().statsInfo->levelTxt->text, "Level 1");
    EXPECT_EQ(Career().tab->currentTab, 0) << "the dialog opens on its first page";
}

TEST_F(CareerDialogTest, TheStatisticsFollowTheBoardTheWallAndTheBoost) {
    Socketed(0, {.speed = 1, .earnings = 12});
    Socketed(1, {.speed = 1, .earnings = 7}, 1);
    // The wall level and the weapon level differ on purpose, so that the label reveals which of
    // them it was taken from.
    Utils::SetWallLevel(6);
    Utils::SetUnlockedWeaponLevel(4);
    CurrencyController::SetTotalEarning(CurrencyController::COIN, 2500);
    Home().ShowCareerDialog();
    StatsInfo& stats = *Career().statsInfo;
    EXPECT_EQ(stats.levelTxt->text, "Level 4") << "the best weapon's level, not the wall's";
    // Templates count from 0 and weapon levels from 1, so level 4 is template 3.
    EXPECT_EQ(stats.unlockedWeapon->art, Home().weaponTemplates[3].art);
    EXPECT_EQ(stats.totalEarningTxt->GetText(), "2.5<b>K</b>");
    // At speed 1 the two weapons bring in 12 + 7 = 19 a second. The suffix between the tags stays
    // empty below a thousand.
    EXPECT_EQ(stats.earningPerSecondTxt->GetText(), "19<b></b>");
    // The boost is stored as the time it ends. Sixty seconds ahead keeps it running throughout the
    // short wait, which gives the open page frames in which to refresh: 2 * 19 = 38.
    CUtils::SetActionTime("speed_x2", CUtils::GetCurrentTime() + 60);
    Wait(0.1);
    EXPECT_EQ(stats.earningPerSecondTxt->GetText(), "38<b></b>")
        << "the boost doubles it while the page is open";
}

TEST_F(CareerDialogTest, AMinusSignIsDroppedAndThePriceShown) {
    OpenUpgrades();
    Type("-25");
    EXPECT_EQ(Field().GetText(), "25");
    EXPECT_EQ(Exchange().amount, 25);
    // One speed point costs 10000 coins, so 25 of them cost 250000. The price is shown even though
    // a fresh install can't pay it.
    EXPECT_EQ(Exchange().valueTxt->text, "250000");
    Tap("career.key:del");
    Tap("career.key:del");
    EXPECT_EQ(Exchange().valueTxt->text, "0") << "an empty field asks for nothing";
    Type("-");
    EXPECT_EQ(Exchange().amount, 0);
}

// While the exchange is shown the keyboard types into its field as the
// keypad does (digits, the minus sign and the erase key); other characters
// are no part of a number and are left out.
TEST_F(CareerDialogTest, TheKeyboardTypesIntoTheExchangeField) {
    using K = platform::InputEvent::Kind;
    Tap("career");
    Send({K::Text, {}, 0, "4"});
    EXPECT_EQ(Field().GetText(), "") << "the statistics page has no field";
    Tap("career.tab:1");
    // Each string arrives as one event, and characters are filtered one by one: "2x" still adds
    // its 2, while "-" adds nothing.
    for (const char* typed : {"1", "2x", "3", "-"}) Send({K::Text, {}, 0, typed});
    EXPECT_EQ(Field().GetText(), "123");
    Send({K::Erase, {}});
    Send({K::Erase, {}});
    EXPECT_EQ(Field().GetText(), "1");
    // Typing appends to what the erasing left, so "1" becomes "150" in a single event.
    Send({K::Text, {}, 0, "50"});
    EXPECT_EQ(Exchange().amount, 150);
    EXPECT_EQ(Exchange().valueTxt->text, "1500000");
    Tap("career.close");
    Send({K::Text, {}, 0, "9"});
    EXPECT_EQ(Field().GetText(), "150") << "a closed panel takes no typing";
}

// An amount too long for the arithmetic is clamped to what the coins can
// pay for, never wrapped into some other number.
TEST_F(CareerDialogTest, AnAmountThatDoesNotFitIsClampedNeverWrapped) {
    // At 10000 coins a point, 123456 coins pay for 12 whole points, which cost 120000.
    SetCoins(123456);
    OpenUpgrades();
    // The first two don't fit in 64 bits at all. The third does, but its price,
    // 9223372036854780000, is just above the signed 64-bit limit of 9223372036854775807.
    for (const char* typed : {"99999999999999999999", "-99999999999999999999", "922337203685478"}) {
        SCOPED_TRACE(typed);
        // Emptying the field first keeps the 12 left by the previous pass from being mistaken for
        // this one's result.
        Field().SetText("");
        Field().SetText(typed);
        EXPECT_EQ(Exchange().amount, 12);
        EXPECT_EQ(Field().GetText(), "12");
        EXPECT_EQ(Exchange().valueTxt->text, "120000");
    }
    Field().SetText("922337203685477");  // the largest whose price still fits
    // Its price is 9223372036854770000, which fits, so the amount stands although the coins can't
    // pay for it. Clamping is for overflow; being short of coins is handled when the exchange is
    // tapped.
    EXPECT_EQ(Exchange().amount, 922337203685477);
}

TEST_F(CareerDialogTest, ExchangingTurnsCoinsIntoSpeedPoints) {
    SetCoins(30000);
    OpenUpgrades();
    Type("3");
    Tap("career.exchange");
    EXPECT_FLOAT_EQ(Coins(), 0);
    EXPECT_FLOAT_EQ(SpeedPoints(), 3);
    EXPECT_FALSE(Open("career")) << "the dialog closes";
}

TEST_F(CareerDialogTest, ExchangingMoreThanTheCoinsAllowChangesNothing) {
    // One coin short of the 30000 that three points cost.
    SetCoins(29999);
    OpenUpgrades();
    Type("3");
    Tap("career.exchange");
    EXPECT_FLOAT_EQ(Coins(), 29999);
    EXPECT_FLOAT_EQ(SpeedPoints(), 0);
    EXPECT_TRUE(Open("career"));
    ASSERT_FALSE(Toasts().empty());
    EXPECT_EQ(Toasts().back(), "Not enough coins!");
}

TEST_F(CareerDialogTest, SocketLevelsAreSoldOneAfterAnotherForSpeedPoints) {
    using S = SocketItem::State;
    // The arguments are the item's index and the unlocked socket level. Item i sells level i + 2,
    // so at level 1 item 0 is next in line and item 1 must wait, while at level 6 item 4 is
    // already owned.
    EXPECT_EQ(SocketItem::StateFor(0, 1), S::Buyable);
    EXPECT_EQ(SocketItem::StateFor(1, 1), S::Later);
    EXPECT_EQ(SocketItem::StateFor(0, 2), S::Owned);
    EXPECT_EQ(SocketItem::StateFor(4, 6), S::Owned);

    SetSpeedPoints(19);
    OpenUpgrades();
    EXPECT_FALSE(Career().socketItems[0]->IsBuyable()) << "20 points needed";
    EXPECT_EQ(Career().socketItems[0]->price->text, "20");
    EXPECT_TRUE(Career().socketItems[1]->price->text.empty()) << "no price beyond the next level";
    // 19 + 101 = 120 points: 20 pay for level 2, and the 100 left are exactly the price of level
    // 3. The open page must notice the new balance by itself.
    CurrencyController::CreditBalance(CurrencyController::SPEED, 101);
    ASSERT_TRUE(Career().socketItems[0]->IsBuyable());
    Socketed(0, {.speed = 1, .earnings = 10});
    const float coins = Coins();
    Tap("career.socket-level:0");
    EXPECT_EQ(Utils::GetUnlockedSocketLevel(), 2);
    EXPECT_FLOAT_EQ(SpeedPoints(), 100);
    EXPECT_EQ(Career().socketItems[0]->GetState(), S::Owned);
    EXPECT_EQ(Career().socketItems[1]->GetState(), S::Buyable);
    EXPECT_TRUE(Career().socketItems[1]->IsBuyable()) << "100 points buy level 3";
    // Every shot now pays the multiplier of socket level 2.
    Home().CloseCareer();
    // At speed 1 this is long enough for one shot and too short for a second. Multipliers count
    // from 0, so index 1 belongs to socket level 2.
    Wait(1.05);
    EXPECT_FLOAT_EQ(Coins(), coins + 10 * Const::SOCKET_INCREASE_PERCENT[1]);
}
