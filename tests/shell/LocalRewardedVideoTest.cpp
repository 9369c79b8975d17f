// The local rewarded-video service on its own: loading, playing to the end,
// closing early, failing loads and the one completion listener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/LocalRewardedVideo.h"
#include "shell/UiButton.h"

using platform::LocalRewardedVideo;

namespace {

// Keeps one service per test and writes down each of its events by name, so a test can compare the
// whole sequence and not just the last state.
class LocalRewardedVideoTest : public ShellFixture {
  protected:
    LocalRewardedVideo* Make(LocalRewardedVideo::Settings settings) {
        video = LocalRewardedVideo::Create(*scene, settings);
        platform::RewardedVideo::Listeners l;
        l.ready = [this] { events.push_back("ready"); };
        l.failed = [this] { events.push_back("failed"); };
        l.shown = [this] { events.push_back("shown"); };
        l.completed = [this] { events.push_back("completed"); };
        l.dismissed = [this] { events.push_back("dismissed"); };
        video->SetListeners(l);
        // One frame passes before the service is used, so tests start with an object that is
        // already part of the running scene.
        Frames(1);
        return video;
    }
    // Short times that the tests count on: a load takes 0.5 s, a video 3 s, and a failed load
    // waits 2 s before it is tried again.
    static LocalRewardedVideo::Settings Quick() {
        LocalRewardedVideo::Settings s;
        s.loadSeconds = 0.5;
        s.videoSeconds = 3;
        s.retrySeconds = 2;
        return s;
    }
    void LoadAndShow() {
        video->Load();
        // Just past the 0.5 s load. The function has to return void because ASSERT_TRUE leaves it
        // with a plain return.
        RunFor(0.55);
        ASSERT_TRUE(video->IsReady());
        video->Show();
    }

    LocalRewardedVideo* video = nullptr;
    std::vector<std::string> events;
};

TEST_F(LocalRewardedVideoTest, LoadsAfterItsDelayAndReportsReady) {
    Make(Quick());
    EXPECT_FALSE(video->IsReady());
    video->Load();
    RunFor(0.4);
    EXPECT_FALSE(video->IsReady()) << "still loading";
    // 0.4 s and 0.15 s make 0.55 s, which passes the 0.5 s mark.
    RunFor(0.15);
    EXPECT_TRUE(video->IsReady());
    EXPECT_EQ(events, std::vector<std::string>{"ready"});
    // A load asked for while a video is ready is ignored, so even a full second later there is no
    // second "ready".
    video->Load();
    RunFor(1);
    EXPECT_EQ(events, std::vector<std::string>{"ready"}) << "one loaded video at a time";
}

TEST_F(LocalRewardedVideoTest, WatchedToTheEndCompletesThenDismisses) {
    Make(Quick());
    LoadAndShow();
    EXPECT_TRUE(video->IsShowing());
    RunFor(2.9);
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "shown"}));
    // 3 s minus the 2.9 s played leaves 0.1 s; the tolerance takes up the rounding to whole
    // frames.
    EXPECT_NEAR(video->Remaining(), 0.1, 0.02);
    RunFor(0.15);
    EXPECT_EQ(events, (std::vector<std::string>{"ready", "shown", "completed", "dismissed"}));
    EXPECT_FALSE(video->IsShowing());
    EXPECT_FALSE(video->IsReady()) << "a shown video is used up";
}

TEST_F(LocalRewardedVideoTest, ClosingEarlyOnlyDismisses) {
    struct Case {
        const char* how;
        bool useBackKey;
    };
    for (const Case c : {Case{"close button", false}, Case{"back key", true}}) {
        SCOPED_TRACE(c.how);
        // Both cases run inside one test, so the scene and the recorded events are renewed by hand
        // for the second.
        NewScene();
        events.clear();
        Make(Quick());
        LoadAndShow();
        RunFor(1);
        if (c.useBackKey) {
            Back();
        } else {
            Tap("ad.close");
        }
        EXPECT_EQ(events, (std::vector<std::string>{"ready", "shown", "dismissed"}));
        // Only 2 s of the video were left, so a completion that was still pending would have come
        // within these 5 s.
        RunFor(5);
        EXPECT_EQ(events.back(), "dismissed") << "no completion comes later";
    }
}

TEST_F(LocalRewardedVideoTest, TheVideoCoversEverythingBelowIt) {
    Make(Quick());
    auto* button = scene->CreateUi<UiButton>(nullptr, "under", platform::Vec2{1080, 1920});
    // The button fills the whole screen and is drawn at order 500, so only the video lying above
    // it can keep the tap away.
    button->drawOrder = 500;
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    LoadAndShow();
    Tap(*button);
    EXPECT_EQ(clicks, 0) << "a press during the video never reaches the game";
    EXPECT_TRUE(video->IsShowing()) << "only the close button closes it";
    // The 3 s video has ended by now, and the same tap gets through.
    RunFor(3.1);
    Tap(*button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LocalRewardedVideoTest, AFailedLoadIsRetriedByTheLibrary) {
    auto settings = Quick();
    // At a rate of 1 the load is bound to fail, and at 0 it is bound to succeed, which takes
    // chance out of the test.
    settings.failureRate = 1;
    Make(settings);
    video->Load();
    RunFor(0.55);
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_EQ(video->GetState(), LocalRewardedVideo::State::Failed);
    settings.failureRate = 0;
    // Changed before the retry begins. The load fails at 0.5 s, the retry starts at 2.5 s and is
    // done at 3.0 s; the checks fall at 2.55 s and 3.1 s.
    video->SetSettings(settings);
    RunFor(2.0);  // the retry starts; its load takes another 0.5 s
    EXPECT_FALSE(video->IsReady());
    RunFor(0.55);
    EXPECT_TRUE(video->IsReady());
    EXPECT_EQ(events, (std::vector<std::string>{"failed", "ready"}));
}

TEST_F(LocalRewardedVideoTest, ShowingWithoutAVideoFailsAndShowsNothing) {
    Make(Quick());
    video->Show();
    EXPECT_FALSE(video->IsShowing());
    EXPECT_EQ(events, std::vector<std::string>{"failed"});
    EXPECT_EQ(scene->Find("ad.close"), nullptr) << "nothing is drawn";
}

TEST_F(LocalRewardedVideoTest, TheLibraryKeepsOneCompletionListener) {
    Make(Quick());
    std::vector<std::string> heard;
    video->SetCompletedListener([&] { heard.push_back("first"); });
    // Replaces the first listener instead of joining it, so only "second" is heard.
    video->SetCompletedListener([&] { heard.push_back("second"); });
    LoadAndShow();
    RunFor(3.1);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});
    // An empty function takes the listener away. The used-up video then has to be loaded again
    // before the second showing.
    video->SetCompletedListener({});
    video->Load();
    RunFor(0.55);
    video->Show();
    RunFor(3.1);
    EXPECT_EQ(heard, std::vector<std::string>{"second"}) << "removed: the next completion reaches nobody";
}

TEST_F(LocalRewardedVideoTest, ThePausedGamePausesTheVideo) {
    Make(Quick());
    LoadAndShow();
    RunFor(1);
    clock.SetPaused(true);
    // At 60 frames a second this would be 10 s, far more than the 2 s that are left, so a video
    // that kept running would have ended.
    Frames(600);
    clock.SetPaused(false);
    EXPECT_TRUE(video->IsShowing());
    EXPECT_NEAR(video->Remaining(), 2, 0.05);
}

}  // namespace
