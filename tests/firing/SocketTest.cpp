/*
 * Plays the firing line inside a running game: weapons are put into sockets, frames pass, and the
 * JSON dump, the line's sums and the label texts are compared with hand-worked numbers. The sum
 * kept in earningPerSec stays free of boost and multiplier, while the displays and the coins paid
 * are scaled by them. Several checks therefore read the same amount at two places, once raw and
 * once scaled.
 */
#include <gtest/gtest.h>

#include "FiringFixture.h"
#include "economy/TrimNumberText.h"
#include "firing/ReloadPanel.h"
#include "platform/Label.h"
#include "shell/Music.h"
#include "store/Utils.h"

namespace {

using Dravik::Utils;

class Sockets : public FiringFixture {
  protected:
    std::string EarningShown() { return platform::Label::PlainText(Line().earningPerSecTxt->GetText()); }
    std::string DamageShown() { return platform::Label::PlainText(Line().damagePerSecTxt->GetText()); }
};

TEST_F(Sockets, TheFiringLineIsFourPlainSocketsAndTheBonusSocket) {
    const auto sockets = Dump()["sockets"];
    ASSERT_EQ(sockets.size(), 5u);
    for (size_t i = 0; i < sockets.size(); ++i) {
        EXPECT_EQ(sockets[i]["index"], i);
        EXPECT_EQ(sockets[i]["bonus"], i == 4);
        EXPECT_EQ(sockets[i]["locked"], i == 4);
        EXPECT_FALSE(sockets[i]["broken"]);
        EXPECT_TRUE(sockets[i]["weapon"].is_null());
        EXPECT_EQ(Socket(static_cast<int>(i)).socketIndex, static_cast<int>(i));
    }
    EXPECT_EQ(Line().GetSocket(4), Line().lockedSocket);
    EXPECT_EQ(Line().GetSocket(5), nullptr) << "an index equal to the length is none";
    EXPECT_EQ(Line().GetSocket(-1), nullptr);
}

TEST_F(Sockets, TheTotalsAddTheSharesAndTheDisplaysDoubleDuringTheBoost) {
    Socketed(0, {1, 12, 25, -1, 30}, 0);
    Socketed(2, {2, 14, 25, -1, 9}, 1);  // 7 a second, damage 4.5 -> 4
    // The second weapon earns 14 / 2 = 7 and hits for 9 / 2 = 4.5, cut to 4. With the first
    // weapon's 12 and 30 the totals are 19 and 34.
    EXPECT_EQ(Line().EarningPerSec(), 19);
    EXPECT_EQ(Line().DamagePerSec(), 34);
    EXPECT_EQ(EarningShown(), "19");
    EXPECT_EQ(Dump()["perSecond"]["earningPerSec"], 19);

    Boost(3);
    Wait(App::FRAME);
    EXPECT_EQ(EarningShown(), "38");
    EXPECT_EQ(DamageShown(), "68");
    EXPECT_EQ(Line().earningPerSec, 19) << "the raw sum holds neither boost nor multiplier";
    ASSERT_NE(Music::instance, nullptr);
    EXPECT_TRUE(Music::instance->IsChanging()) << "over to the boost track";
    WaitUntil([] { return !Music::instance->IsChanging(); });
    EXPECT_EQ(Music::instance->currentType, Music::Type::SpeedX2);
    // The wait ends as soon as the label reads 19 again. The next two checks belong to that same
    // frame, so no further wait may come between them.
    WaitUntil([&] { return EarningShown() == "19"; }, 5);
    EXPECT_FALSE(Utils::IsSpeedX2());
    EXPECT_TRUE(Music::instance->IsChanging()) << "the music turns back in the same frame";
    WaitUntil([] { return !Music::instance->IsChanging(); });
    EXPECT_EQ(Music::instance->currentType, Music::Type::MainMusic);
}

TEST_F(Sockets, TheSocketMultiplierAppliesToTheDisplaysAndThePay) {
    Utils::SetUnlockedSocketLevel(4);  // x1.5
    Weapon* w = Socketed(0, {1, 10, 25});
    Line().CalculatePerSecs();
    EXPECT_EQ(EarningShown(), "15");
    const float coins = Coins();
    // The drop from 25 to 24 marks the first shot, which is when exactly one payment of 10 x 1.5 =
    // 15 must have arrived.
    WaitUntil([&] { return w->durability == 24; });
    EXPECT_FLOAT_EQ(Coins(), coins + 15);
}

TEST_F(Sockets, ABrokenSocketKeepsItsWeaponAndATapOpensTheReloadPanel) {
    Weapon* w = Socketed(1, {1, 10, 25, 0});
    Wait(1.1);
    ASSERT_TRUE(Socket(1).IsBroken());
    Tap("socket:1");
    ASSERT_TRUE(Home().reloadPanel->IsActive());
    EXPECT_EQ(Dump()["sockets"][1]["weapon"]["id"], w->Id());
}

TEST_F(Sockets, PlacingIntoAnOccupiedSocketOrPickingFromAnEmptyOneIsIgnored) {
    Weapon* first = Socketed(0, {});
    Weapon* second = Put(1, {});
    Socket(0).PlaceWeapon(second);
    // The refused weapon must neither replace the first nor be counted: the sum below stays at 10,
    // the earnings of one default weapon.
    EXPECT_EQ(Socket(0).socketWeapon.Get(), first);
    Socket(3).PickWeapon();
    EXPECT_TRUE(Socket(3).IsEmpty());
    EXPECT_EQ(Line().earningPerSec, 10);
}

}  // namespace
