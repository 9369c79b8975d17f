// The wheel of fortune: the angle table, the prizes, paying for spins.
#include <gtest/gtest.h>

#include "BoostersFixture.h"
#include "boosters/WheelWedge.h"
#include "economy/RewardPopup.h"
#include "economy/TrimNumberText.h"
#include "platform/ContentFile.h"
#include "platform/Label.h"
#include "shell/UiButton.h"
#include "store/CPrefStore.h"

using Dravik::Utils;

namespace {

// Drives the wheel through the running game, then checks its content parsing on a bare scene. The
// play tests fix where the spin will stop, note the prize and the coins, tap the spin button and
// advance game time, so payment is seen as a change in the balance. Aim has to come before the
// tap, and the guide is finished before the panel is used. The prize tests skip the panel and
// collect from a wedge built on the spot.
class WheelTest : public BoostersFixture {
  protected:
    // The crates on the board, by the weapon level they hold.
    std::vector<int> CrateLevels() {
        std::vector<int> levels;
        const nlohmann::json dump = Dump();
        for (const auto& cell : dump["cells"]) {
            // An empty cell has a null piece, and indexing into a null const json value throws, so
            // the null check has to come first.
            if (!cell["piece"].is_null() && cell["piece"]["kind"] == "crate")
                levels.push_back(cell["piece"]["level"]);
        }
        return levels;
    }
    // Makes the next spin land on exactly this angle.
    void Aim(int angle) { Wheel().rotationRange = {angle, angle + 1}; }
};

TEST_F(WheelTest, TheAngleFindsItsWedge) {
    struct Case {
        int angle;
        int wedge;
    };
    // Eight wedges of 45 degrees, with full turns dropped: 1000 leaves 280 after two turns, and
    // 280 / 45 gives wedge 6. The pairs 719/720 and 44/45 sit on either side of a boundary, which
    // belongs to the wedge it opens.
    for (const Case c : {Case{1000, 6}, Case{719, 7}, Case{720, 0}, Case{0, 0}, Case{44, 0}, Case{45, 1},
                         Case{359, 7}, Case{1800, 0}, Case{2159, 7}, Case{2047, 5}}) {
        EXPECT_EQ(Wheel().CalculateAngle(c.angle), c.wedge) << c.angle;
    }
}

TEST_F(WheelTest, ACurrencyWedgePaysWhatTheWeaponAboveEarnsOverItsDurability) {
    // The wedge's quantity counts steps above the current weapon index, so 4 with quantity 1 pays
    // the worth of index 5.
    Utils::SetCurrentWeaponIndex(4);
    const float before = Coins();
    WheelWedge{WedgeTypes::Currency, 1}.CollectPrizes();
    EXPECT_FLOAT_EQ(Coins() - before, TemplateWorth(5));
}

TEST_F(WheelTest, PrizesPastTheTopLevelPayTheTopLevel) {
    // One below the top plus 3 would be two past the end; the prize is held at the top index
    // instead.
    Utils::SetCurrentWeaponIndex(TopIndex() - 1);
    const float before = Coins();
    WheelWedge{WedgeTypes::Currency, 3}.CollectPrizes();
    EXPECT_FLOAT_EQ(Coins() - before, TemplateWorth(TopIndex()));

    // Crate levels count from one while weapon indexes count from zero, hence TopIndex() + 1 for
    // the top weapon.
    WheelWedge{WedgeTypes::Crate, 2}.CollectPrizes();
    EXPECT_EQ(CrateLevels(), std::vector<int>{TopIndex() + 1}) << "a crate of the top weapon, not none";
}

TEST_F(WheelTest, ASpinTurnsToItsAngleThenPaysThatWedge) {
    FinishGuide();
    Home().ShowWheelOfFortunePanel();
    SetRubies(5);
    Aim(1000);  // wedge 6
    const WheelWedge& wedge = Wheel().wheelWedges[6];
    // The coin checks below only make sense for a currency wedge, so different content at wedge 6
    // stops the test here.
    ASSERT_EQ(wedge.wedgeType, WedgeTypes::Currency);
    const float prize = wedge.CoinPrize();
    const float before = Coins();
    Tap("wheel.spin");
    EXPECT_EQ(Rubies(), 0) << "exactly 5 rubies buy a spin";
    Wait(Wheel().rotationDuration / 2);
    EXPECT_EQ(Coins(), before) << "nothing is paid while it turns";
    EXPECT_GT(Wheel().wheel->localRotation, 0);
    // The extra 0.1 s carries the clock past the end of the turn, rather than just up to it.
    Wait(Wheel().rotationDuration / 2 + 0.1);
    EXPECT_FLOAT_EQ(Coins() - before, prize);
    // The rotation keeps its full turns: it rests at 1000, not at 280.
    EXPECT_FLOAT_EQ(Wheel().wheel->localRotation, 1000);
    EXPECT_EQ(Wheel().LastWedge(), 6);
    EXPECT_EQ(Toasts().back(), "Prizes Earned!");
    EXPECT_EQ(Dump()["wheel"]["lastWedge"], 6);
    // The popup shows the shortened amount where Shorten gives one, and otherwise the plain text.
    const std::string plain = CPrefStore::FloatToText(prize);
    EXPECT_EQ(Dump()["rewardPopup"]["text"],
              "+" + platform::Label::PlainText(TrimNumberText::Shorten(plain).value_or(plain)))
        << "the prize pops up over the panel";
    Wait(RewardPopup::DURATION);
    EXPECT_EQ(Dump()["rewardPopup"]["text"], "");
}

TEST_F(WheelTest, TooFewRubiesBuyNoSpin) {
    FinishGuide();
    SetRubies(4.9f);
    Home().ShowWheelOfFortunePanel();
    EXPECT_TRUE(Wheel().spinButton->IsDimmed()) << "out of reach, and it looks it";
    // 4.9 + 0.1 just reaches the price of 5, and the button must brighten without the panel being
    // reopened.
    CurrencyController::CreditBalance(CurrencyController::RUBY, 0.1f);
    EXPECT_FALSE(Wheel().spinButton->IsDimmed()) << "a credit while it is open brings it back";
    CurrencyController::DebitBalance(CurrencyController::RUBY, 0.1f);
    // Dimming changes only the look: the tap still has to get through, because the refusal toast
    // is its answer.
    Tap("wheel.spin");
    Wait(0.1);
    EXPECT_EQ(Wheel().Turning(), 0);
    EXPECT_FLOAT_EQ(Rubies(), 4.9f);
    EXPECT_EQ(Toasts().back(), "Not enough rubies!");
}

TEST_F(WheelTest, ASpinStillTurningWhenThePanelClosesPaysWhenItStops) {
    FinishGuide();
    Home().ShowWheelOfFortunePanel();
    SetRubies(5);
    Aim(1000);
    const float prize = Wheel().wheelWedges[6].CoinPrize();
    const float before = Coins();
    Tap("wheel.spin");
    Wait(1);
    Home().CloseWheelOfFortune();
    ASSERT_FALSE(Wheel().IsActive());
    // One second of the turn has already passed, so a whole duration more ends well after the
    // stop.
    Wait(Wheel().rotationDuration);
    EXPECT_FLOAT_EQ(Coins() - before, prize);
}

TEST_F(WheelTest, ASpinStillTurningWhenTheGameClosesIsPaidFirst) {
    FinishGuide();
    Home().ShowWheelOfFortunePanel();
    SetRubies(5);
    Aim(1000);
    const float prize = Wheel().wheelWedges[6].CoinPrize();
    const float before = Coins();
    Tap("wheel.spin");
    Wait(1);
    // The wheel and its wedges go with the old game, which is why the prize was copied out
    // beforehand. The coins are then read from the new game, so the payment must have reached the
    // save.
    Restart();
    EXPECT_FLOAT_EQ(Coins() - before, prize);
}

TEST(WheelContentTest, AWrongFieldNamesTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    const std::string wedges8 = R"([{"type":"Speed","quantity":1},{"type":"Speed","quantity":1},
        {"type":"Speed","quantity":1},{"type":"Speed","quantity":1},{"type":"Speed","quantity":1},
        {"type":"Speed","quantity":1},{"type":"Speed","quantity":1},{"type":"Speed","quantity":1}])";
    const std::string good = R"({"rotationRange":[1800,2160],"rotationDuration":4,"wedges":)" + wedges8 + "}";
    // The first four cases also have an empty wedge list, yet the error must name the range or the
    // duration, so those are checked ahead of the wedges. The last has the full eight entries, so
    // it passes the count and must fail on the first entry's type before the bare numbers after
    // it.
    const Case cases[] = {
        {R"({"rotationDuration":4,"wedges":[]})", "rotationRange"},
        {R"({"rotationRange":[10,5],"rotationDuration":4,"wedges":[]})", "rotationRange"},
        {R"({"rotationRange":[-1,5],"rotationDuration":4,"wedges":[]})", "rotationRange"},
        {R"({"rotationRange":[0,360],"rotationDuration":0,"wedges":[]})", "rotationDuration"},
        {R"({"rotationRange":[0,360],"rotationDuration":4,"wedges":[{"type":"Speed","quantity":1}]})",
         "wedges"},
        {R"({"rotationRange":[0,360],"rotationDuration":4,"wedges":[{"type":"Gold","quantity":1},1,2,3,4,5,6,7]})",
         "wedges[0].type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform::GameClock clock;
        platform::Scene scene(clock);
        auto* wheel = scene.CreateUi<WheelOfFortune>(nullptr);
        try {
            wheel->Configure(platform::ContentFile::Parse(c.text, "wheel.json"));
            // Reached only if Configure did not throw; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::ContentFile::Error& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("wheel.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
        }
    }
    platform::GameClock clock;
    platform::Scene scene(clock);
    auto* wheel = scene.CreateUi<WheelOfFortune>(nullptr);
    EXPECT_NO_THROW(wheel->Configure(platform::ContentFile::Parse(good, "wheel.json")));
    // The shipped file must pass the same checks, here on a wheel that has already been configured
    // once.
    EXPECT_NO_THROW(
        wheel->Configure(platform::ContentFile::Load(std::string(BL_SOURCE_ASSETS) + "/content/wheel.json")));
}

}  // namespace
