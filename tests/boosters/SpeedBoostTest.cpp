// The speed boost: buying, stacking, the time display and the daily videos.
#include <gtest/gtest.h>

#include "BoostersFixture.h"
#include "boosters/SpeedButton.h"
#include "platform/Label.h"
#include "platform/Shape.h"
#include "platform/headless/HeadlessAudio.h"
#include "shell/SoundBank.h"

using Dravik::Utils;

namespace {

// The figures behind these tests: a boost costs 3 rubies and lasts 120 s, and the bar is 485 wide
// when 960 s or more remain.
class SpeedBoostTest : public BoostersFixture {};

// The bar shows the time left as a share of eight boosts: 120 of 960 s is an eighth, and 485 / 8 =
// 60.625.
TEST_F(SpeedBoostTest, BuyingOnceFromIdleGivesTwoMinutesAndAnEighthOfTheBar) {
    SetRubies(3);
    const double now = Now();
    Speed().BuySpeedX2();
    EXPECT_NEAR(BoostEnd(), now + 120, 1e-3);
    EXPECT_EQ(Speed().timer->text, "02:00");
    EXPECT_FLOAT_EQ(Speed().progress->size.x, 60.625f);
    EXPECT_FLOAT_EQ(Speed().progress->size.y, 39.f);
    EXPECT_TRUE(Utils::IsSpeedX2());
}

// Purchases add up without a limit on the time, while the bar stops at its full width. Nine boosts
// leave 1080 s, which would be 545.625 wide if it were not held at 485.
TEST_F(SpeedBoostTest, BoostTimeStacksAndTheBarIsFullFromEightBoostsOn) {
    struct Case {
        int purchases;
        float remaining;
        float bar;
    };
    for (const Case c :
         {Case{1, 120, 60.625f}, Case{2, 240, 121.25f}, Case{8, 960, 485}, Case{9, 1080, 485}}) {
        SCOPED_TRACE(c.purchases);
        // Clears what the case before has left, as the purchases would otherwise stack on top of
        // it.
        CUtils::SetActionTime(SpeedX2Dialog::ACTION, 0);
        // Exactly enough for the purchases of this case, so the zero balance at the end proves
        // that each one was charged once.
        SetRubies(3.f * c.purchases);
        for (int i = 0; i < c.purchases; ++i) Speed().BuySpeedX2();
        EXPECT_NEAR(SpeedX2Dialog::Remaining(), c.remaining, 1e-3);
        EXPECT_FLOAT_EQ(Speed().progress->size.x, c.bar);
        EXPECT_EQ(Rubies(), 0);
    }
}

// Whole hours drop out and parts of a second are cut off, not rounded. 4000 s are 66 min 40 s, and
// 66 less 60 leaves 06:40, while 119.9 s show as 01:59. A time below zero shows as zero, so a
// boost that has run out gives no negative figures.
TEST_F(SpeedBoostTest, TheTimeShowsMinutesAndSecondsButNoHours) {
    struct Case {
        float seconds;
        const char* text;
    };
    for (const Case c : {Case{4000, "06:40"}, Case{120, "02:00"}, Case{119.9f, "01:59"}, Case{0, "00:00"},
                         Case{3599, "59:59"}, Case{3600, "00:00"}, Case{-5, "00:00"}}) {
        EXPECT_EQ(SpeedX2Dialog::FormatTime(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(SpeedBoostTest, ExactlyThreeRubiesBuyTheBoostTwoAndAHalfDoNot) {
    struct Case {
        float rubies;
        bool bought;
        float left;
    };
    // A refused purchase must leave the 2.5 rubies as they were, not take what there is.
    for (const Case c : {Case{3, true, 0}, Case{2.5f, false, 2.5f}}) {
        SCOPED_TRACE(c.rubies);
        CUtils::SetActionTime(SpeedX2Dialog::ACTION, 0);
        SetRubies(c.rubies);
        // Forgets earlier sounds, so that the first effect found below belongs to this purchase.
        Headless().audio->ClearCalls();
        const size_t toasts = Toasts().size();
        Speed().BuySpeedX2();
        Wait(0.1);
        EXPECT_EQ(Utils::IsSpeedX2(), c.bought);
        EXPECT_FLOAT_EQ(Rubies(), c.left);
        ASSERT_FALSE(Headless().audio->EffectsPlayed().empty());
        EXPECT_EQ(Headless().audio->EffectsPlayed().front().clip, SoundBank::BUY)
            << "the buy sound plays either way";
        if (c.bought) {
            EXPECT_EQ(Toasts().size(), toasts);
        } else {
            ASSERT_EQ(Toasts().size(), toasts + 1);
            EXPECT_EQ(Toasts().back(), "Not enough rubies!");
        }
        Wait(3);
    }
}

// New time counts from the later of now and the stored end. With 50 s left, 300 more make 350, but
// an end 100 s in the past is ignored and gives 300, not 200.
TEST_F(SpeedBoostTest, AddedTimeStacksOnWhatIsLeftOrStartsAfresh) {
    struct Case {
        const char* what;
        double endFromNow;  // the stored end before
        int added;
        float remaining;
    };
    const Case cases[] = {
        {"a wheel prize of 300 s while 50 s remain", 50, 300, 350},
        {"a boost that ran out starts from now", -100, 300, 300},
        {"never run", 0, 120, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zero marks a boost that has never run, so it is stored as it is and not as a time
        // counted from now.
        CUtils::SetActionTime(SpeedX2Dialog::ACTION, c.endFromNow == 0 ? 0 : Now() + c.endFromNow);
        Speed().EarnSpeedX2(c.added);
        EXPECT_NEAR(SpeedX2Dialog::Remaining(), c.remaining, 1e-3);
    }
}

// Follows one boost from the purchase by taps to its end and checks the panel, the falling coins
// and the home button on the way.
TEST_F(SpeedBoostTest, ThePanelAndTheButtonThroughThePointer) {
    FinishGuide();
    SetRubies(3);
    Tap("speed");
    ASSERT_NE(GetScene().Find("speed.buy"), nullptr) << "the panel is open";
    Tap("speed.buy");
    Wait(0.5);
    EXPECT_TRUE(Utils::IsSpeedX2());
    // Half a second has passed since the purchase, so 119.5 s remain and the part of a second is
    // cut off.
    EXPECT_EQ(Speed().timer->text, "01:59");
    const platform::Object& rain = *Home().coinRain;
    ASSERT_TRUE(rain.IsActive());
    Back();
    EXPECT_FALSE(Speed().IsActive()) << "the back key closes the panel";
    Wait(0.1);
    for (const char* figure : {"coin-balance", "ruby-balance", "bottom-bar", "per-second"}) {
        // A lower draw order is painted earlier, so these figures stay readable on top of the
        // coins.
        EXPECT_LT(rain.drawOrder, GetScene().Find(figure)->drawOrder) << "the coins fall behind " << figure;
    }

    // The firing line tells the home button that the boost runs.
    auto* button = dynamic_cast<SpeedButton*>(GetScene().Find("speed"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->showTime);
    EXPECT_EQ(button->speedTimeTxt->text, "01:59");
    EXPECT_TRUE(button->coinBoostIcon->IsActive());
    // Together with the short waits above this is more than the 120 s bought, so the boost is over
    // and the button must have cleared its text and icon by itself.
    Wait(120);
    EXPECT_FALSE(button->showTime);
    EXPECT_EQ(button->speedTimeTxt->text, "");
    EXPECT_FALSE(button->coinBoostIcon->IsActive());
}

TEST_F(SpeedBoostTest, AVideoWatchedWithNoVideosLeftGivesNothing) {
    Speed().SetWatchCount(0);
    const double end = BoostEnd();
    Speed().WatchSpeedX2();
    Wait(0.1);
    // Compared exactly, since a refused video must not touch the stored end at all.
    EXPECT_EQ(BoostEnd(), end);
    EXPECT_EQ(Toasts().back(), "Daily boost ads depleted");
}

// The daily videos of the boost and of the wheel follow the same rule.
TEST_F(SpeedBoostTest, TheThirdVideoOfTheDayLeavesNoneAndANewDayRestoresThree) {
    // Comes before the videos because it restarts the scene, and both counts are then taken down
    // from three in the same session.
    FinishGuide();
    for (int i = 0; i < 3; ++i) {
        Speed().WatchSpeedX2();
        Wheel().WatchSpinWheel();
        // Lets the spin finish before the next one is asked for, so that each of the three spins
        // starts with the wheel at rest.
        Wait(Wheel().rotationDuration + 0.1);
    }
    EXPECT_EQ(Speed().watchCountText->text, "0/3");
    EXPECT_EQ(Wheel().watchCountText->text, "0/3");
    // The counts kept by the store are checked as well as the texts, since the restarts below
    // build the panels anew.
    EXPECT_EQ(Utils::GetSpeedWatchCount(), 0);
    EXPECT_EQ(Utils::GetWheelWatchCount(), 0);

    Restart(60);  // later the same day
    EXPECT_EQ(Speed().watchCountText->text, "0/3");
    EXPECT_EQ(Wheel().watchCountText->text, "0/3");

    // A full day later is a new date whatever the time of day was, so both counts go back to
    // three.
    Restart(CUtils::SECONDS_PER_DAY);
    EXPECT_EQ(Speed().watchCountText->text, "3/3");
    EXPECT_EQ(Wheel().watchCountText->text, "3/3");
    EXPECT_EQ(Speed().watchCount, 3);
    EXPECT_EQ(Wheel().watchCount, 3);
}

}  // namespace
