/*
 * Checks the progress, price, guide and timer helpers of Utils against a real store and a clock
 * moved by hand. Most tests set state through one helper or CPrefStore and read it through
 * another, so they pin the defaults, key names and formulas the helpers share. Prices are the
 * common thread: the stored price, the content's first prices and the quadrupling rule feed
 * GetPrice, and TrashRefund builds on its result. Two globals, FIRST_PRICES and RUBY_WEAPON_INDEX,
 * live outside the store and are reset by the fixture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "StoreFixture.h"
#include "store/Const.h"
#include "store/Utils.h"

using Dravik::Utils;

namespace {

class UtilsTest : public StoreFixture {
  protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Utils::FIRST_PRICES.clear();  // a scene built earlier in this program leaves the content's
    }
    void TearDown() override {
        // Deleting the store does not touch this global, so a level boundary set by one test would
        // otherwise carry into the next.
        Const::RUBY_WEAPON_INDEX = 8;
        StoreFixture::TearDown();
    }
};

TEST_F(UtilsTest, AFreshStoreHoldsTheStartingProgress) {
    EXPECT_EQ(Utils::GetNumOfPlaces(), 4);
    EXPECT_EQ(Utils::GetUnlockedWeaponLevel(), 1);
    EXPECT_EQ(Utils::GetUnlockedSocketLevel(), 1);
    EXPECT_EQ(Utils::GetCurrentWeaponIndex(), 0);
    EXPECT_EQ(Utils::GetPlayerLevel(), 1);
    EXPECT_EQ(Utils::GetXPPoint(), 0);
    EXPECT_EQ(Utils::GetPassLevelPoint(), 10);
    EXPECT_EQ(Utils::GetWallLevel(), 0);
    EXPECT_EQ(Utils::GetWallHealth(), 0.0f);
    EXPECT_EQ(Utils::GetPrice(0), 50.0f);
    EXPECT_TRUE(Utils::IsNewDay());
    EXPECT_FALSE(Utils::IsGuideDone());
    EXPECT_FALSE(Utils::IsSpeedX2());
    EXPECT_FALSE(Utils::IsSlotActive());
    EXPECT_EQ(Const::RUBY_WEAPON_INDEX, 8);
}

TEST_F(UtilsTest, CoinPriceDefaultsQuadrupleAndPassThroughTheFloatText) {
    // The rule is 50 * 4^index. Index 12 gives 838860800, which seven significant digits hold
    // exactly. Index 13 gives 3355443200, but as text it is 3.355443E+09, and the nearest float to
    // that is 3355442944, one step of 256 lower. Computing the default without the trip through
    // text would break this row.
    const std::pair<int, float> cases[] = {
        {0, 50}, {1, 200}, {2, 800}, {3, 3200}, {12, 838860800}, {13, 3355442944.0f}, {14, 1.342177e10f}};
    for (const auto& [index, price] : cases) EXPECT_EQ(Utils::GetPrice(index), price) << index;
}

TEST_F(UtilsTest, TheContentsFirstPricesReplaceTheRuleWhereTheyAreGiven) {
    Utils::FIRST_PRICES = {50, 0, 900};
    EXPECT_EQ(Utils::GetPrice(0), 50.0f);
    EXPECT_EQ(Utils::GetPrice(1), 200.0f) << "0 keeps the rule";
    EXPECT_EQ(Utils::GetPrice(2), 900.0f);
    EXPECT_EQ(Utils::GetPrice(3), 3200.0f) << "past the list";
    Utils::SetPrice(2, 918);
    EXPECT_EQ(Utils::GetPrice(2), 918.0f) << "a stored price wins";
}

TEST_F(UtilsTest, AStoredPriceReplacesOnlyItsOwnDefault) {
    Utils::SetPrice(2, 880);
    Utils::SetPriceRuby(5, 2);
    Reopen();
    EXPECT_EQ(Utils::GetPrice(2), 880.0f);
    EXPECT_EQ(Utils::GetPrice(3), 3200.0f);
    EXPECT_EQ(Utils::GetPriceRuby(5), 2.0f);
    EXPECT_EQ(Utils::GetPriceRuby(6), 1.0f);
    // The key names are part of the saved format: renaming one would orphan the prices players
    // already have.
    EXPECT_TRUE(CPrefStore::HasKey("weapon_price_2"));
    EXPECT_TRUE(CPrefStore::HasKey("weapon_price_ruby_5"));
}

TEST_F(UtilsTest, RubyPriceDefaultsHalveTheDistancePastTheCoinLevelsCuttingTowardZero) {
    // The values follow (index - 3) / 2 in integer division. Index 0 gives -3 / 2 = -1 and index 2
    // gives -1 / 2 = 0; rounding down would give -2 and -1.
    const std::pair<int, float> cases[] = {{0, -1}, {1, -1}, {2, 0}, {3, 0}, {4, 0}, {5, 1},
                                           {6, 1},  {7, 2},  {8, 2}, {9, 3}, {10, 3}};
    for (const auto& [index, price] : cases) EXPECT_EQ(Utils::GetPriceRuby(index), price) << index;
}

TEST_F(UtilsTest, TheCurrencyOfAWeaponFollowsTheUnlockedLevel) {
    struct Case {
        int unlockedLevel;
        int firstRubyIndex;
    };
    // Level 9: indices 0-5 cost coins. Level 5: the boundary would be 2, but
    // indices up to 3 always cost coins.
    for (const Case& c : {Case{9, 6}, Case{5, 4}, Case{11, 8}}) {
        // The boundary is level minus 3, so 9 gives 6 and 11 gives 8. It must be stored in the
        // global first, since IsCoinPriced takes just the index.
        Const::RUBY_WEAPON_INDEX = Utils::RubyWeaponIndexFor(c.unlockedLevel);
        for (int index = 0; index < 12; ++index) {
            EXPECT_EQ(Utils::IsCoinPriced(index), index < c.firstRubyIndex)
                << "level " << c.unlockedLevel << " index " << index;
        }
    }
}

TEST_F(UtilsTest, TheDayTurnsNearLocalMidnightInSinglePrecision) {
    // At day 20000 a float day number steps by 1/512 day (168.75 s), so the
    // new day starts 84.375 s before midnight.
    const double midnight = 20000 * 86400.0;
    clock.Set(midnight - 3600);
    Utils::SetLastPlayedDay();
    EXPECT_EQ(CPrefStore::GetInt("last_played_day"), 19999);
    EXPECT_FALSE(Utils::IsNewDay());

    // 90 s before midnight still rounds to day 19999, while 84 s before rounds up to 20000. The
    // last case sets the clock two days back: an earlier day than the stored one is not a new day.
    const std::pair<double, bool> cases[] = {
        {-90, false}, {-84, true}, {0, true}, {3600, true}, {-2 * 86400.0, false}};
    for (const auto& [offset, newDay] : cases) {
        clock.Set(midnight + offset);
        EXPECT_EQ(Utils::IsNewDay(), newDay) << offset;
    }
    clock.Set(midnight + 10);
    Utils::SetLastPlayedDay();
    EXPECT_FALSE(Utils::IsNewDay());
}

TEST_F(UtilsTest, EachGuideFlagIsItsOwnAndOnlyTheWheelSpinEndsTheGuide) {
    struct Flag {
        const char* key;
        std::function<void()> set;
        std::function<bool()> get;
    };
    const Flag flags[] = {
        {"merged_weapon", Utils::SetMergedWeapon, Utils::GetMergedWeapon},
        {"shoot_weapon", Utils::SetShootWeapon, Utils::GetShootWeapon},
        {"socket_panel", Utils::SetSocketPanel, Utils::GetSocketPanel},
        {"reload_weapon", Utils::SetReloadWeapon, Utils::GetReloadWeapon},
        {"locked_socket", Utils::SetLockedSocket, Utils::GetLockedSocket},
        {"shop_unlock", Utils::SetShopUnlock, Utils::GetShopUnlock},
        {"speedup_button", Utils::SetSpeedUpButton, Utils::GetSpeedUpButton},
        {"speedup_unlock", Utils::SetSpeedUpUnlock, Utils::GetSpeedUpUnlock},
        {"helicopter_unlock", Utils::SetHelicopterUnlock, Utils::GetHelicopterUnlock},
        {"wheel_fortune_button", Utils::SetWheelOfFortuneButton, Utils::GetWheelOfFortuneButton},
    };
    // Flags are set one by one and stay set, so after step i exactly the first i + 1 must read
    // true. A getter tied to the wrong key shows up at once.
    for (size_t i = 0; i < std::size(flags); ++i) {
        flags[i].set();
        EXPECT_EQ(CPrefStore::GetInt(flags[i].key), 1) << flags[i].key;
        for (size_t j = 0; j < std::size(flags); ++j) EXPECT_EQ(flags[j].get(), j <= i) << flags[j].key;
        EXPECT_FALSE(Utils::IsGuideDone());
    }
    // Clearing the store proves that the wheel flag ends the guide by itself, without the ten
    // flags above.
    CPrefStore::DeleteAll();
    Utils::SetWheelOfFortuneUnlock();
    EXPECT_TRUE(Utils::IsGuideDone());
}

TEST_F(UtilsTest, TimedStatesLastUntilTheirStoredEnd) {
    CUtils::SetActionTime("speed_x2", CUtils::GetCurrentTime() + 10);
    CUtils::SetActionTime("bonus_slot", CUtils::GetCurrentTime() + 20);
    EXPECT_TRUE(Utils::IsSpeedX2());
    EXPECT_TRUE(Utils::IsSlotActive());
    // The clock now stands exactly on the first end time, which already counts as over.
    clock.Advance(10);
    EXPECT_FALSE(Utils::IsSpeedX2());
    EXPECT_TRUE(Utils::IsSlotActive());
    clock.Advance(10);
    EXPECT_FALSE(Utils::IsSlotActive());
}

TEST_F(UtilsTest, CountersRoundTrip) {
    Utils::SetNumOfPlaces(5);
    Utils::SetBuyedWeapon(2);
    Utils::SetSpeedWatchCount(3);
    Utils::SetWheelWatchCount(1);
    Utils::SetWallHealth(1234.5f);
    Reopen();
    EXPECT_EQ(Utils::GetNumOfPlaces(), 5);
    EXPECT_EQ(Utils::GetBuyedWeapon(), 2);
    EXPECT_EQ(Utils::GetSpeedWatchCount(), 3);
    EXPECT_EQ(Utils::GetWheelWatchCount(), 1);
    EXPECT_EQ(Utils::GetWallHealth(), 1234.5f);
}

TEST_F(UtilsTest, TheTrashPaysHalfThePiecesAtTheBuyPriceAndNeverMoreThanHalfTheLevelsPrice) {
    Utils::SetCurrentWeaponIndex(3);  // 3200 a weapon
    Utils::SetPrice(5, 10000);        // a level bought cheap once: its own half is the lesser
    struct Case {
        int level;
        // Levels count from 1 and price indices from 0, so index 3 sells level 4. A level above it
        // holds 2^(level - 4) pieces: level 8 is 16 pieces, and half of 16 * 3200 is 25600, well
        // under half its own price.
        float refund;
    } const cases[] = {
        {1, 25},    // below the buy button: half its own price
        {4, 1600},  // the buy button's own level
        {5, 3200},  // two pieces at 3200 (its own price is 12800)
        {6, 5000},  // four pieces would be 12800: half its own 10000 is less
        {8, 0.5f * 3200 * 16},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Utils::TrashRefund(c.level), c.refund) << c.level;
}

TEST_F(UtilsTest, BuyingMergingAndSellingNeverPaysBackWhatItCost) {
    // Every purchase raises the price the refund is later read at, so the
    // loop is tried on the prices it leaves behind, up to the furthest a
    // board weapon can stand above the buy button.
    for (const float growth : {0.0f, 0.02f, 0.04f}) {
        for (int above = 0; above <= 5; ++above) {
            Utils::SetCurrentWeaponIndex(10);
            Utils::SetPrice(10, 1000);  // far below the levels' own prices
            double paid = 0;
            // A weapon that stands this many levels above the button takes 2^above purchases to
            // merge. At 5 above and 4% growth, 32 purchases cost about 62700 and leave the price
            // near 3508, so the refund of 16 pieces' worth is about 56100. That is the tightest
            // case here; faster growth or a greater height could turn the loop into a profit.
            for (int i = 0; i < (1 << above); ++i) {
                paid += Utils::GetPrice(10);
                Utils::SetPrice(10, Utils::GetPrice(10) * (1 + growth));
            }
            EXPECT_LE(Utils::TrashRefund(11 + above), paid)
                << "growth " << growth << ", " << above << " above";
        }
    }
}

}  // namespace
