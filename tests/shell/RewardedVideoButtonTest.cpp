// The rewarded-video bridge: the ad controller over the local stand-in and
// the watch buttons, with a stand-in for the game's side of the rewards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/LocalRewardedVideo.h"
#include "platform/headless/HeadlessAudio.h"
#include "shell/AdController.h"
#include "shell/AdRewardHandler.h"
#include "shell/RewardedVideoButton.h"
#include "shell/SoundBank.h"
#include "shell/Toast.h"

namespace {

// Records what the bridge asks of the game.
struct FakeRewards : AdRewardHandler {
    // Counts only for the Speed and WheelOfFortune types. The others report one watch left
    // whatever is set here, so they cannot run out.
    int watchesLeft = 3;
    int stamps = 0;
    // Set by hand and independent of the game clock, so a test can recognise the number when it is
    // handed back.
    int secondsWatched = 0;
    std::vector<int> givenBack;
    std::vector<AdRewardTypes> rewards;

    int WatchesLeft(AdRewardTypes type) const override {
        return type == AdRewardTypes::Speed || type == AdRewardTypes::WheelOfFortune ? watchesLeft : 1;
    }
    void StampRequest() override { ++stamps; }
    int SecondsSinceRequest() const override { return secondsWatched; }
    void GiveBackTime(int seconds) override { givenBack.push_back(seconds); }
    void GiveReward(AdRewardTypes type) override { rewards.push_back(type); }
};

class RewardedVideoButtonTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        BuildShell();
        ads = scene->Create<AdController>(nullptr);
        // Set before the first frame, so the first load already uses them. The waits in the tests
        // are built on these two values: 0.55 or 0.6 s covers a load, 4.1 s a whole video.
        ads->settings.standIn.loadSeconds = 0.5;
        ads->settings.standIn.videoSeconds = 4;
        ads->rewards = &fake;
        panel = scene->CreateUi<platform::Object>(nullptr, "offer");
        // The button is a child of the panel, so hiding the panel hides the button too.
        button =
            scene->Create<RewardedVideoButton>(panel, "watch", platform::Vec2{360, 140}, AdRewardTypes::Ruby);
        button->drawOrder = 300;
        Frames(1);
        RunFor(0.6);  // the first video has loaded and the button listens
        ASSERT_TRUE(Video()->IsReady());
    }
    platform::LocalRewardedVideo* Video() {
        return static_cast<platform::LocalRewardedVideo*>(ads->Library());
    }
    int Clicks() const {
        int n = 0;
        // The comparison adds 1 or 0, which counts the button sounds since the audio calls were
        // last cleared.
        for (const auto& call : headless.audio->EffectsPlayed()) n += call.clip == SoundBank::BUTTON;
        return n;
    }
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        for (const auto& t : Toast::instance->History()) out.push_back(t.text);
        return out;
    }

    FakeRewards fake;
    AdController* ads = nullptr;
    platform::Object* panel = nullptr;
    RewardedVideoButton* button = nullptr;
};

TEST_F(RewardedVideoButtonTest, AWatchedVideoGivesTheTimeBackThenTheReward) {
    fake.secondsWatched = 4;
    Tap(*button);
    EXPECT_EQ(fake.stamps, 1);
    EXPECT_TRUE(Video()->IsShowing());
    EXPECT_EQ(Clicks(), 1);
    // Drops whatever the tap itself caused, so the single pulse expected below comes from the end
    // of the video.
    headless.haptics->Clear();
    RunFor(4.1);
    // Whole lists are compared, so a second payment for the same video would fail as well.
    EXPECT_EQ(fake.givenBack, std::vector<int>{4});
    EXPECT_EQ(fake.rewards, std::vector<AdRewardTypes>{AdRewardTypes::Ruby});
    EXPECT_EQ(headless.haptics->Pulses(), std::vector<platform::HapticPulse>{platform::HapticPulse::Success});
}

TEST_F(RewardedVideoButtonTest, ADismissedVideoGivesNothingAndTheNextOneLoads) {
    Tap(*button);
    RunFor(1);
    Tap("ad.close");
    EXPECT_TRUE(fake.rewards.empty());
    EXPECT_FALSE(Video()->IsReady()) << "the next video is on its way";
    // Just over the 0.5 s a load takes. A load that began even 0.1 s after the dismissal would
    // need 0.6 s and not be ready.
    RunFor(0.55);
    EXPECT_TRUE(Video()->IsReady()) << "asked for at once after the dismissal";
    Tap(*button);
    RunFor(4.1);
    EXPECT_EQ(fake.rewards, std::vector<AdRewardTypes>{AdRewardTypes::Ruby});
    RunFor(0.55);
    EXPECT_TRUE(Video()->IsReady()) << "a rewarded video is followed by the next one too";
}

TEST_F(RewardedVideoButtonTest, ACompletionWithNoPanelOpenGivesNothing) {
    Tap(*button);
    // The video is not a child of the panel and plays on to its end; only the payment is dropped.
    panel->SetActive(false);  // the offer's panel closes while the video plays
    RunFor(4.1);
    EXPECT_TRUE(fake.rewards.empty());
    EXPECT_TRUE(fake.givenBack.empty());
}

TEST_F(RewardedVideoButtonTest, TheMostRecentlyShownButtonTakesOverATenthOfASecondLater) {
    Tap(*button);
    // The new button appears at 3.95 s and takes over at about 4.05 s, but the video ends at 4 s.
    // The 0.2 s run below passes both moments, so the reward shows who was listening when the
    // video ended.
    RunFor(3.95);
    // Another offer's button appears just before the video ends: it is not
    // listening yet, so this video still pays the offer that asked for it.
    auto* other = scene->CreateUi<RewardedVideoButton>(nullptr, "other", platform::Vec2{360, 140},
                                                       AdRewardTypes::Reload);
    // Moved away from the first button so that a tap meets the intended one.
    other->localPosition = {0, 400, 0};
    other->drawOrder = 300;
    RunFor(0.2);
    ASSERT_EQ(fake.rewards, std::vector<AdRewardTypes>{AdRewardTypes::Ruby});

    // By now the other button is listening and the next video, asked for when the first ended, has
    // had its 0.5 s to load.
    RunFor(0.5);
    Tap(*other);
    RunFor(4.1);
    EXPECT_EQ(fake.rewards, (std::vector<AdRewardTypes>{AdRewardTypes::Ruby, AdRewardTypes::Reload}));
}

TEST_F(RewardedVideoButtonTest, RefusalsAndTheirMessages) {
    struct Case {
        const char* what;
        AdRewardTypes type;
        int watchesLeft;
        bool videoLoaded;
        const char* toast;
        bool click;
    };
    // Running out of watches is refused without the button sound, while a missing video is
    // reported along with it.
    const Case cases[] = {
        {"speed videos used up", AdRewardTypes::Speed, 0, true, RewardedVideoButton::SPEED_DEPLETED, false},
        {"wheel videos used up", AdRewardTypes::WheelOfFortune, 0, true, RewardedVideoButton::WHEEL_DEPLETED,
         false},
        {"no video loaded", AdRewardTypes::Ruby, 3, false, RewardedVideoButton::NOT_AVAILABLE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same button is reused with a new type, which works because the type is looked up at
        // the time of the tap.
        button->rewardType = c.type;
        fake.watchesLeft = c.watchesLeft;
        if (!c.videoLoaded) {
            // Goes straight to the library, past the controller and the button, so no request is
            // stamped and the button finds the video gone.
            Video()->Show();  // someone else uses the loaded video up
            Video()->Close();
        }
        headless.audio->ClearCalls();
        // The count carries over from case to case, so it is compared with its value just before
        // the tap.
        const int stamps = fake.stamps;
        Tap(*button);
        EXPECT_FALSE(Video()->IsShowing());
        EXPECT_EQ(fake.stamps, stamps) << "no video was asked for";
        EXPECT_EQ(Toasts().back(), c.toast);
        EXPECT_EQ(Clicks(), c.click ? 1 : 0);
        RunFor(3);  // the strip is free again, and the next video has loaded
    }
}

TEST_F(RewardedVideoButtonTest, AVideoThatStoppedBeingReadyIsReportedByTheController) {
    Video()->Show();
    Video()->Close();
    // Calls the controller directly. Through the button, its own check would answer first and the
    // controller's message would not be reached.
    ads->ShowRewardedVideo();
    Frames(1);
    EXPECT_EQ(Toasts().back(), AdController::NOT_READY_MESSAGE);
}

TEST(AdSettingsTest, TheContentFileIsValidated) {
    const auto settings = AdController::Settings::Load(std::string(BL_SOURCE_ASSETS) + "/content/ads.json");
    EXPECT_GT(settings.standIn.videoSeconds, 0);
    EXPECT_LE(settings.standIn.videoSeconds, 10) << "a few seconds for a desktop player";
    EXPECT_EQ(settings.standIn.failureRate, 0);
}

}  // namespace
