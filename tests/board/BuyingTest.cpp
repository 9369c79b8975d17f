/*
 * Drives purchases through the home scene, both by tapping the buy button and by calling
 * HomeController directly, then reads the result from the state dump, the balances and the toasts.
 * A purchase touches three things that are checked against each other: the balance, the weapon's
 * price and the piece on the board. Refused purchases must leave the balance and the board as they
 * were. Weapon indices count from 0 while the dump's levels count from 1, so index 4 appears as
 * level 5.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BoardFixture.h"
#include "economy/TrimNumberText.h"
#include "platform/Log.h"
#include "shell/ConfigController.h"
#include "store/CPrefStore.h"
#include "store/Const.h"
#include "store/Utils.h"

namespace {

using CC = CurrencyController;
using Dravik::Utils;

class Buying : public BoardFixture {
  protected:
    // Searches the whole toast history for the exact text, so a toast from any earlier moment of
    // the test counts too.
    bool Toasted(const std::string& text) {
        const auto shown = Toasts();
        return std::find(shown.begin(), shown.end(), text) != shown.end();
    }
};

TEST_F(Buying, FreshGameShowsTheFirstWeaponAndItsPrice) {
    EXPECT_EQ(Grid().places.size(), 4u);
    EXPECT_EQ(Home().buyButtonImage->art, "weapon_01");
    EXPECT_EQ(Home().buyButtonPrice->GetText(), "50<b></b>");
    EXPECT_EQ(Dump()["balances"]["coin"], 150);
}

TEST_F(Buying, StartingCoinsBuyTheFirstWeaponsAndThePriceRises) {
    // The config holds a percentage, so 20 would give a factor of 1.2.
    const float rise = 1 + ConfigController::Config().priceIncreasePercent / 100;
    float price = Utils::GetPrice(0);
    float coins = Coins();
    // The test keeps its own coins and price and compares both after each tap. The cell number can
    // follow the loop because each purchase must land in the next cell.
    for (int cell = 0; coins >= price; ++cell) {
        Tap("buy");
        coins -= price;
        price *= rise;
        EXPECT_FLOAT_EQ(Coins(), coins);
        EXPECT_FLOAT_EQ(Utils::GetPrice(0), price);
        EXPECT_EQ(Piece(cell)["level"], 1);
        EXPECT_EQ(Piece(cell)["durability"], Piece(cell)["maxDurability"]);
        // The button shows the next price, shortened like every number.
        EXPECT_EQ(Home().buyButtonPrice->GetText(), *TrimNumberText::Shorten(CPrefStore::FloatToText(price)));
    }
    // Without this the test would also pass if the loop never ran or bought only one weapon.
    EXPECT_FALSE(Piece(1).is_null()) << "the starting coins must buy two weapons to merge";
}

TEST_F(Buying, AnExactBalanceBuys) {
    CC::SetBalance(CC::COIN, Utils::GetPrice(0));
    Tap("buy");
    EXPECT_FLOAT_EQ(Coins(), 0);
    EXPECT_EQ(Piece(0)["kind"], "weapon");
}

TEST_F(Buying, FullBoardRefusesWithoutTakingMoney) {
    CC::SetBalance(CC::COIN, 100000);
    for (size_t i = 0; i < Grid().places.size(); ++i) Tap("buy");
    for (size_t i = 0; i < Grid().places.size(); ++i) ASSERT_FALSE(Piece(static_cast<int>(i)).is_null());
    // Taken once the board is full, so only the refused tap can change these figures.
    const float coins = Coins(), price = Utils::GetPrice(0);
    Tap("buy");
    Wait(0.1);
    EXPECT_TRUE(Toasted("No more place left!"));
    EXPECT_FLOAT_EQ(Coins(), coins);
    EXPECT_FLOAT_EQ(Utils::GetPrice(0), price);
}

TEST_F(Buying, TooFewCoinsIsToldBeforeAFullBoard) {
    // Both reasons to refuse hold here, a full board and one coin, so the toast shows which check
    // comes first.
    for (int i = 0; i < 4; ++i) Put(0, i);
    CC::SetBalance(CC::COIN, 1);
    Tap("buy");
    Wait(0.1);
    EXPECT_TRUE(Toasted("Not enough coins!"));
    EXPECT_FALSE(Toasted("No more place left!"));
    EXPECT_FLOAT_EQ(Coins(), 1);
}

TEST_F(Buying, TheGuideCountsRefusedPressesToo) {
    CC::SetBalance(CC::COIN, 0);
    Tap("buy");
    Tap("buy");
    EXPECT_EQ(Utils::GetBuyedWeapon(), 2);
    EXPECT_TRUE(Piece(0).is_null());
}

TEST_F(Buying, RubyPricedWeaponCostsRubiesAndRaisesOnlyItsRubyPrice) {
    // The ruby index trails the unlocked level by three: 7 - 3 = 4.
    Const::RUBY_WEAPON_INDEX = 4;  // as with level 7 unlocked
    CC::SetBalance(CC::RUBY, 10);
    const float rubyPrice = Utils::GetPriceRuby(4), coinPrice = Utils::GetPrice(4);
    Home().CheckAndSpawnNewWeapon(4, false);
    EXPECT_FLOAT_EQ(CC::GetBalance(CC::RUBY), 10 - rubyPrice);
    // The ruby price grows by a fixed amount, unlike the coin price, which grows by a percentage.
    EXPECT_FLOAT_EQ(Utils::GetPriceRuby(4), rubyPrice + ConfigController::Config().priceRubyIncrease);
    EXPECT_FLOAT_EQ(Utils::GetPrice(4), coinPrice);
    EXPECT_EQ(Piece(0)["level"], 5);
}

TEST_F(Buying, ABoxedPurchasePutsACrateOnTheBoard) {
    CC::SetBalance(CC::COIN, 1000);
    Home().CheckAndSpawnNewWeapon(1, true);
    EXPECT_EQ(Piece(0)["kind"], "crate");
    EXPECT_EQ(Piece(0)["level"], 2);
}

TEST_F(Buying, IndicesOutsideTheTemplatesAreRefusedWithAWarning) {
    const int levels = static_cast<int>(Home().weaponTemplates.size());
    const int warnings = platform::Log::WarningCount();
    // Plenty of coins, so that a refusal can only come from the index.
    CC::SetBalance(CC::COIN, 1e9f);
    // One below the range, the first index past its end, and one further out.
    for (int bad : {-1, levels, levels + 5}) {
        EXPECT_EQ(Home().SpawnAWeapon(bad, &Cell(0), false, -1, nullptr), nullptr);
        EXPECT_EQ(Home().SpawnACrate(bad, &Cell(0)), nullptr);
        Home().CheckAndSpawnNewWeapon(bad, false);
        Home().SpawnBonusCrate(bad);
    }
    Wait(0.1);
    EXPECT_TRUE(Piece(0).is_null());
    EXPECT_FLOAT_EQ(Coins(), 1e9f);
    // Three bad indices through four calls each make 12 warnings.
    EXPECT_GE(platform::Log::WarningCount() - warnings, 12);  // one line per refusal
}

TEST_F(Buying, TheDumpListsPricesBuyIndexAndUnlockedLevel) {
    const auto dump = Dump();
    EXPECT_EQ(dump["prices"].size(), Home().weaponTemplates.size());
    EXPECT_EQ(dump["prices"][0], 50);
    EXPECT_EQ(dump["buyIndex"], 0);
    EXPECT_EQ(dump["unlockedLevel"], 1);
    for (const char* c : {"coin", "speed", "ruby"}) {
        EXPECT_TRUE(dump["balances"].contains(c));
        EXPECT_TRUE(dump["totals"].contains(c));
    }
}

TEST_F(Buying, FreeCrateHoldsTheWeaponBelowTheBuyButtonsAndSkipsAFullBoard) {
    // Buy index 3 is level 4, so the crate holds level 3. At buy index 0 there is nothing below,
    // and the crate holds level 1 instead.
    Utils::SetCurrentWeaponIndex(3);
    Home().SpawnFreeCrate();
    EXPECT_EQ(Piece(0)["kind"], "crate");
    EXPECT_EQ(Piece(0)["level"], 3);
    Utils::SetCurrentWeaponIndex(0);
    Home().SpawnFreeCrate();
    EXPECT_EQ(Piece(1)["level"], 1);
    // Two crates and two weapons fill the four cells, so the next free crate has nowhere to go.
    Put(0, 2);
    Put(0, 3);
    Home().SpawnFreeCrate();
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Piece(i).is_null());
}

}  // namespace
