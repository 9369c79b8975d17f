// Rewarded videos on the home scene: the time given back, the rewards, and
// what happens when nobody listens or the player closes the video.
#include <gtest/gtest.h>

#include "BoostersFixture.h"
#include "boosters/VideoRewards.h"
#include "firing/ReloadPanel.h"
#include "firing/UnlockSocketPanel.h"
#include "firing/WeaponSocketLocked.h"
#include "firing/WeaponSocketManager.h"
#include "home/OfflineEarning.h"
#include "home/RubyShop.h"
#include "platform/Label.h"
#include "shell/RewardedVideoButton.h"

using Dravik::Utils;

namespace {

// SetUp leaves a finished guide and a loaded video, so a test can open a panel and tap its watch
// button straight away. Tests that need a certain length set it before that tap.
class RewardedVideoTest : public BoostersFixture {
  protected:
    void SetUp() override {
        BoostersFixture::SetUp();
        FinishGuide();
        Wait(1.1);  // the first video has loaded
        ASSERT_TRUE(Video().IsReady());
    }
    // Opens the speed panel and lets its watch button take the listener.
    void OpenSpeedPanel() {
        Home().ShowSpeedX2Dialog();
        // Tapping at once could start the video before the button listens for its end, and then
        // the reward would have nowhere to go.
        Wait(0.2);
    }
};

TEST_F(RewardedVideoTest, WatchingGivesTheWholeSecondsBackToTheBoostAndTheBonusSocket) {
    // Three rubies are the price of one boost, which has to be running before the video for its
    // time to be given back.
    SetRubies(3);
    Speed().BuySpeedX2();
    WeaponSocketLocked* socket = Home().socketManager->lockedSocket;
    ASSERT_NE(socket, nullptr);
    socket->UnlockSocket();
    // Both ends are read after the boost and the socket have started and before the video, so the
    // differences further down hold only what the video added. The boost should gain 31 + 120 =
    // 151 s and the socket 31 s.
    const double boostEnd = BoostEnd();
    const double socketEnd = WeaponSocketLocked::EndTime();
    SetVideoSeconds(31.7);
    OpenSpeedPanel();
    Tap("speed.watch");
    ASSERT_TRUE(Video().IsShowing());
    Wait(31.75);
    ASSERT_FALSE(Video().IsShowing());
    // 31.7 s watched gives 31 s back; the speed video itself adds a boost.
    EXPECT_NEAR(BoostEnd() - boostEnd, 31 + 120, 0.01);
    EXPECT_NEAR(WeaponSocketLocked::EndTime() - socketEnd, 31, 0.01);
    // One of the three daily videos is used up. The time given back is not counted as a video.
    EXPECT_EQ(Speed().watchCount, 2);
    EXPECT_EQ(Toasts().back(), "Speed Boost Activated!");
}

TEST_F(RewardedVideoTest, NothingRunningGetsNoTimeBack) {
    SetVideoSeconds(3);
    OpenSpeedPanel();
    Tap("speed.watch");
    Wait(3.1);
    // The tolerance covers the 0.1 s the boost has run since the video ended, yet is far too small
    // to hide 3 s given back.
    EXPECT_NEAR(SpeedX2Dialog::Remaining(), 120, 0.5) << "only the boost the video bought, no 3 s back";
    EXPECT_FALSE(Utils::IsSlotActive());
}

// A reward needs a listener at the moment the video ends. Closing the panel takes the listener
// away but does not stop the video, which plays to its end, gives no boost and leaves the daily
// count at 3.
TEST_F(RewardedVideoTest, AVideoCompletedWithNoPanelOpenGivesNothing) {
    SetVideoSeconds(3);
    OpenSpeedPanel();
    Tap("speed.watch");
    Home().CloseSpeedUp();  // the panel goes while the video plays
    Wait(3.1);
    EXPECT_FALSE(Video().IsShowing());
    EXPECT_FALSE(Utils::IsSpeedX2());
    EXPECT_EQ(Speed().watchCount, 3);
}

TEST_F(RewardedVideoTest, ADismissedVideoGivesNothingAndTheNextOneLoads) {
    SetVideoSeconds(3);
    OpenSpeedPanel();
    Tap("speed.watch");
    // One second into a video of three, so it is closed well before it would have earned anything.
    Wait(1);
    Tap("ad.close");
    EXPECT_FALSE(Video().IsShowing());
    EXPECT_TRUE(Speed().IsActive()) << "closing the video leaves the panel open";
    EXPECT_FALSE(Utils::IsSpeedX2());
    EXPECT_EQ(Speed().watchCount, 3);
    // Loading takes about a second, as in SetUp. The panel has stayed open, so its button can be
    // tapped again without opening it anew.
    Wait(1.1);
    EXPECT_EQ(Dump()["ad"]["state"], "ready");
    Tap("speed.watch");
    Wait(3.1);
    EXPECT_TRUE(Utils::IsSpeedX2());
    EXPECT_EQ(Speed().watchCount, 2);
}

TEST_F(RewardedVideoTest, TheSpeedButtonWithNoVideosLeftAsksForNone) {
    Speed().SetWatchCount(0);
    OpenSpeedPanel();
    Tap("speed.watch");
    EXPECT_FALSE(Video().IsShowing());
    // The loaded video must still be there, which shows that the button refused before asking for
    // it and not after using it up.
    EXPECT_TRUE(Video().IsReady());
    EXPECT_EQ(Toasts().back(), RewardedVideoButton::SPEED_DEPLETED);
}

TEST_F(RewardedVideoTest, AFreeSpinIsCountedAgainstTheDay) {
    SetVideoSeconds(2);
    Home().ShowWheelOfFortunePanel();
    Wait(0.2);
    Tap("wheel.watch");
    Wait(2.1);
    // The free spin costs one of three videos, and the count drops as the wheel starts to turn,
    // without waiting for it to stop.
    EXPECT_EQ(Wheel().watchCount, 2);
    EXPECT_EQ(Wheel().Turning(), 1) << "the free spin turns";
    EXPECT_EQ(Wheel().watchCountText->text, "2/3");
}

TEST_F(RewardedVideoTest, EveryRewardWithItsMessage) {
    struct Case {
        AdRewardTypes type;
        const char* toast;  // nullptr: the reward shows none of its own
    };
    const Case cases[] = {
        {AdRewardTypes::Ruby, "You got 5 free rubies"},
        {AdRewardTypes::Speed, "Speed Boost Activated!"},
        {AdRewardTypes::Socket, "Bonus Socket Unlocked!"},
        {AdRewardTypes::Reload, "Weapon Reloaded!"},
        {AdRewardTypes::OfflineEarning, "Offline Earning Doubled!"},
        {AdRewardTypes::Helicopter, nullptr},
        {AdRewardTypes::None, nullptr},
    };
    // Rewards are given directly, with no video and no panel, so this test sees only what each
    // type does by itself.
    VideoRewards rewards;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The list of messages keeps growing, so the count before tells a new message from an old
        // one with the same words.
        const size_t before = Toasts().size();
        rewards.GiveReward(c.type);
        Wait(0.1);
        if (c.toast) {
            // A fatal check, because reading the last entry of an empty list would be undefined.
            ASSERT_EQ(Toasts().size(), before + 1);
            EXPECT_EQ(Toasts().back(), c.toast);
        } else {
            EXPECT_EQ(Toasts().size(), before);
        }
        Wait(3);
    }
    // Ruby is the one case that pays rubies and the balance starts at zero, so the total after all
    // cases is that single payment.
    EXPECT_EQ(Rubies(), 5) << "the ruby video pays rewardedVideoAmount rubies";
    EXPECT_TRUE(Utils::IsSpeedX2());
    EXPECT_TRUE(Utils::IsSlotActive()) << "the bonus socket opened";
}

// The offer has to close by itself once the socket is open. No tap on its close button is made
// here.
TEST_F(RewardedVideoTest, TheBonusSocketVideoOpensTheSocketAndClosesItsOffer) {
    SetVideoSeconds(2);
    Home().ShowUnlockSocketPanel();
    Wait(0.2);
    Tap("unlock.watch");
    Wait(2.1);
    EXPECT_TRUE(Utils::IsSlotActive());
    EXPECT_FALSE(Home().unlockSocketPanel->IsActive());
}

TEST_F(RewardedVideoTest, TheRubyMessageCountsItsRubies) {
    EXPECT_EQ(VideoRewards::RubyMessage(1), "You got 1 free ruby");
    EXPECT_EQ(VideoRewards::RubyMessage(5), "You got 5 free rubies");
}

// Ties each panel to the type its button carries. A button with the wrong type would still play a
// video, but pay out another panel's reward.
TEST_F(RewardedVideoTest, EveryOfferThatTakesAVideoHasItsWatchButton) {
    struct Case {
        const char* offer;
        platform::Object* panel;
        AdRewardTypes type;
    };
    HomeController& home = Home();
    const Case cases[] = {
        {"ruby", home.rubyShop, AdRewardTypes::Ruby},
        {"speed", home.speedX2Dialog, AdRewardTypes::Speed},
        {"bonus socket", home.unlockSocketPanel, AdRewardTypes::Socket},
        {"reload", home.reloadPanel, AdRewardTypes::Reload},
        {"offline earnings", home.offEarning, AdRewardTypes::OfflineEarning},
        {"wheel", home.wheelOfFortune, AdRewardTypes::WheelOfFortune},
        {"helicopter", home.helicopterPanel, AdRewardTypes::Helicopter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offer);
        ASSERT_NE(c.panel, nullptr);
        // The cast gives null both when there is no such child and when the child is another kind
        // of object, so the one check below covers both.
        auto* button = dynamic_cast<RewardedVideoButton*>(c.panel->FindChild("watch"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->rewardType, c.type);
    }
}

TEST_F(RewardedVideoTest, TheDumpShowsTheBoostersAndTheStandIn) {
    const nlohmann::json dump = Dump();
    for (const char* member : {"speedBoost", "wheel", "helicopter", "ad"}) {
        EXPECT_TRUE(dump.contains(member)) << member;
    }
    EXPECT_EQ(dump["ad"]["state"], "ready");
    EXPECT_EQ(dump["speedBoost"]["watchCount"], 3);
    EXPECT_EQ(dump["helicopter"]["state"], "away");
}

}  // namespace
