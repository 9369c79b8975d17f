/*
 * Checks the options page: every tap on a setting moves it to its next value, which must show at
 * once and still hold after a restart. The settings live both in the store and in static members
 * that outlast a test, so tests that change them put both back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "SessionFixture.h"
#include "economy/TrimNumberText.h"
#include "platform/Label.h"
#include "platform/Tween.h"
#include "store/PlayerSettings.h"

namespace {

class Options : public SessionFixture {
  protected:
    std::string CoinCounter() {
        // If the child is of another type the cast gives null, and the empty text then fails the
        // comparison.
        auto* text = dynamic_cast<TrimNumberText*>(GetScene().Find("coin-balance")->FindChild("value"));
        return text ? platform::Label::PlainText(text->GetText()) : "";
    }
};

TEST_F(Options, TheSettingsDialogOpensThePage) {
    OpenOptions();
    const auto dump = Dump();
    EXPECT_EQ(dump["panels"], nlohmann::json::array({"options"}));
    EXPECT_FALSE(dump["dialogs"]["showing"]);
    Back();
    EXPECT_EQ(Dump()["panels"], nlohmann::json::array());
}

TEST_F(Options, EveryNumberOnScreenFollowsTheNotationAndItIsKept) {
    // Brings the balance to 1234567, given the 150 coins already held.
    CurrencyController::CreditBalance(CurrencyController::COIN, 1234567 - 150);
    Wait(0.5);
    EXPECT_EQ(CoinCounter(), "1.2M");
    OpenOptions();
    // Three notations in a ring, so the fourth tap is back at scientific, which differs from the
    // default the restart must not fall back to. Scientific and engineering look the same at this
    // size, hence the check of the name too.
    const std::pair<const char*, const char*> steps[] = {
        {"scientific", "1.23e6"}, {"engineering", "1.23e6"}, {"suffix", "1.2M"}, {"scientific", "1.23e6"}};
    for (auto [name, shown] : steps) {
        Tap("options.numbers");
        Wait(0.1);
        EXPECT_EQ(Dump()["settings"]["notation"], name);
        EXPECT_EQ(CoinCounter(), shown) << name;
    }
    CurrencyController::CreditBalance(CurrencyController::COIN, 12345678 - 1234567);
    Wait(0.5);
    EXPECT_EQ(CoinCounter(), "1.23e7");
    Restart();
    Wait(0.5);
    EXPECT_EQ(Dump()["settings"]["notation"], "scientific");
    EXPECT_EQ(CoinCounter(), "1.23e7");
    // Other tests in this program expect the default again.
    Dravik::PlayerSettings::SetNotation(TrimNumberText::Notation::Suffix);
    TrimNumberText::SetNotation(TrimNumberText::Notation::Suffix);
}

TEST_F(Options, TextSizeAndMotionTakeEffectAtOnceAndAreKept) {
    OpenOptions();
    // The last step leaves 1.1, again not the default, for the restart to keep.
    const std::pair<float, int> sizes[] = {{1.1f, 1}, {1.2f, 2}, {1.f, 0}, {1.1f, 1}};
    for (auto [scale, step] : sizes) {
        Tap("options.text-size");
        EXPECT_FLOAT_EQ(platform::Label::textScale, scale);
        EXPECT_EQ(Dump()["settings"]["textSize"], step);
    }
    Tap("options.motion");
    EXPECT_TRUE(platform::Tweens::reducedMotion);
    Restart();
    EXPECT_FLOAT_EQ(platform::Label::textScale, 1.1f);
    EXPECT_TRUE(platform::Tweens::reducedMotion);
    Dravik::PlayerSettings::SetTextSize(0);
    Dravik::PlayerSettings::SetReducedMotion(false);
    platform::Label::textScale = 1;
    platform::Tweens::reducedMotion = false;
}

}  // namespace
