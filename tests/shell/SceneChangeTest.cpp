// The intro, scene changes and the fades between them, on the real game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "AppFixture.h"
#include "LoopbackHttps.h"
#include "ShellFixture.h"
#include "platform/Backend.h"
#include "shell/DialogController.h"
#include "shell/FirstSceneController.h"
#include "shell/GTil.h"
#include "shell/GotoScene.h"
#include "shell/ScreenFader.h"
#include "store/CUtils.h"

namespace {

// Changes take effect on frame boundaries, so the time checks below allow for a frame, plus a tiny
// margin for rounding.
constexpr double FRAME = App::FRAME;
const platform::Vec2 CENTRE{platform::CANVAS_WIDTH / 2.f, platform::CANVAS_HEIGHT / 2.f};

// What one frame looked like.
struct Sample {
    double time;
    int scene;
    float darkness;
    bool blocking;
};

class SceneChange : public AppFixture {
  protected:
    Sample Take() {
        // Looked up anew for every sample, since a scene change can replace the fader. A frame
        // without one is recorded as -1, which cannot be mistaken for a clear screen at 0.
        const ScreenFader* fader = ScreenFader::instance;
        return {Now(), app->CurrentSceneIndex(), fader ? fader->Darkness() : -1.f,
                fader && fader->IsBlocking()};
    }
    std::vector<Sample> Record(double seconds) {
        std::vector<Sample> out;
        // Frame times are sums of rounded numbers. Without the small deduction, a sum that ends a
        // hair short of the target would play one frame too many.
        const double end = Now() + seconds - 1e-9;
        while (Now() < end) {
            Frame();
            out.push_back(Take());
        }
        return out;
    }
    // The topmost object under the centre of the screen takes the presses.
    // Marks the running scene, so a test can tell when it has been replaced
    // (a new scene may well be made at the same address).
    void MarkScene() { app->CurrentScene().Create<platform::Object>(nullptr, "old-scene-marker"); }
    bool SceneReplaced() { return app->CurrentScene().Find("old-scene-marker") == nullptr; }
    bool FaderTakesPresses() {
        // The list of hits starts with the topmost object. What is hit is a child of the fader,
        // hence the comparison with its parent; with nothing under the centre the answer is false.
        const auto hits = app->CurrentScene().HitTest(CENTRE);
        return !hits.empty() && hits.front()->Parent() == ScreenFader::instance;
    }
};

TEST_F(SceneChange, TheIntroPlaysThenTheHomeSceneTakesOverAfter3sWithoutAFade) {
    Start(0);
    EXPECT_EQ(Dump()["scene"]["index"], 0);
    const double enabled = Now();
    Frame();
    EXPECT_TRUE(Dump()["video"]["playing"]) << "the clip is ready at once and plays";

    // Four seconds cover the handover at three and one more second, in which a fade into the home
    // scene would show.
    const auto frames = Record(4);
    const auto handover =
        std::find_if(frames.begin(), frames.end(), [](const Sample& s) { return s.scene == 1; });
    ASSERT_NE(handover, frames.end()) << "the home scene never came";
    // The two bounds leave a window of one frame: not before three seconds, and on the first frame
    // from there.
    EXPECT_GE(handover->time - enabled, 3.0 - 1e-6);
    EXPECT_LT(handover->time - enabled, 3.0 + FRAME + 1e-6);
    for (const Sample& s : frames) {
        EXPECT_EQ(s.darkness, 0.f) << "at " << s.time;
        EXPECT_FALSE(s.blocking) << "at " << s.time;
    }
    EXPECT_EQ(Dump()["scene"]["name"], "home");
    EXPECT_EQ(Dump()["fader"]["state"], ScreenFader::STATE_IN);
}

TEST_F(SceneChange, AFadedLoadDarkensFor037sLoadsThenClearsOverTheNext037s) {
    Start(1);
    Frame();
    MarkScene();
    const double asked = Now();
    // Home is loaded over home, so the scene index stays 1 throughout and only the missing marker
    // reveals the change.
    CUtils::LoadScene(app->CurrentScene(), 1, true);

    std::vector<Sample> frames;
    bool loaded = false;
    double loadedAt = 0;
    bool blockedDuringFade = true;
    // Both fades together take 0.74 s; the rest of the second shows that the screen stays clear
    // afterwards.
    while (Now() - asked < 1.0) {
        Frame();
        frames.push_back(Take());
        if (!loaded && SceneReplaced()) {
            loaded = true;
            loadedAt = Now();
        }
        // The blocking flag is checked against a real hit test on each blocked frame, and one
        // failure is enough to keep the result false.
        if (frames.back().blocking) blockedDuringFade = blockedDuringFade && FaderTakesPresses();
    }
    ASSERT_TRUE(loaded) << "the scene was never replaced";
    EXPECT_NEAR(loadedAt - asked, ScreenFader::DURATION, FRAME + 1e-6);
    EXPECT_TRUE(blockedDuringFade) << "nothing under a fade can be pressed";

    float last = 0;
    double clearAt = -1;
    // The samples fall into three stretches. Up to and including the load, darkness may only rise.
    // After it, darkness may only fall, until the first frame that no longer blocks sets clearAt.
    // From then on the screen has to stay clear and open.
    for (const Sample& s : frames) {
        const double t = s.time - asked;
        if (s.time <= loadedAt) {  // the frame of the load ends the fade-out
            EXPECT_GE(s.darkness, last) << "darkening at " << t;
            EXPECT_TRUE(s.blocking) << t;
        } else if (clearAt < 0) {
            EXPECT_LE(s.darkness, last + 1e-6) << "clearing at " << t;
            if (!s.blocking) clearAt = t;
        } else {
            EXPECT_EQ(s.darkness, 0.f) << t;
            EXPECT_FALSE(s.blocking) << t;
        }
        last = s.darkness;
    }
    // Fully dark when the new scene arrives; clear and open again 0.37 s later.
    const auto atLoad =
        std::find_if(frames.begin(), frames.end(), [&](const Sample& s) { return s.time >= loadedAt; });
    ASSERT_NE(atLoad, frames.end());
    EXPECT_GT(atLoad->darkness, 0.95f);
    // Two fades of 0.37 s make 0.74 s, and each may end up to a frame late, so two frames are
    // allowed.
    EXPECT_NEAR(clearAt, 2 * ScreenFader::DURATION, 2 * FRAME + 1e-6);
    EXPECT_FALSE(FaderTakesPresses());
    EXPECT_EQ(Dump()["fader"]["state"], ScreenFader::STATE_IN);
}

TEST_F(SceneChange, AFadeOutWithoutALoadStaysDarkUntilFadedIn) {
    Start(1);
    Frame();
    ScreenFader::instance->FadeOut();
    // Far longer than a fade, so the darkness found afterwards is a resting state and not one
    // passed through.
    Record(5);
    EXPECT_EQ(ScreenFader::instance->CurrentState(), ScreenFader::STATE_OUT);
    EXPECT_EQ(ScreenFader::instance->Darkness(), 1.f);
    EXPECT_TRUE(FaderTakesPresses());
    EXPECT_EQ(Dump()["fader"]["blocking"], true);

    bool done = false;
    ScreenFader::instance->FadeIn([&] { done = true; });
    // Stops one frame short of the end, when nothing may be finished yet. The two frames recorded
    // later carry the fade past its end, so the callback is pinned to that moment.
    Record(ScreenFader::DURATION - FRAME);
    EXPECT_FALSE(done);
    EXPECT_TRUE(FaderTakesPresses());
    Record(2 * FRAME);
    EXPECT_TRUE(done);
    EXPECT_EQ(ScreenFader::instance->CurrentState(), ScreenFader::STATE_IN);
    EXPECT_FALSE(FaderTakesPresses());
}

TEST_F(SceneChange, AFadeInTurnedRoundByAFadeOutKeepsTheScreenBlocked) {
    Start(1);
    Frame();
    ScreenFader& fader = *ScreenFader::instance;
    fader.FadeOut();
    Record(1);
    fader.FadeIn();
    // Roughly halfway through the 0.37 s fade-in.
    Record(0.2);
    fader.FadeOut();  // before the fade-in has ended
    // Leaves time for the end of the abandoned fade-in to come round. If it still took effect, it
    // would open the screen again under the second fade-out.
    Record(1);
    EXPECT_EQ(fader.CurrentState(), ScreenFader::STATE_OUT);
    EXPECT_TRUE(fader.IsBlocking());
    EXPECT_EQ(fader.Darkness(), 1.f);
}

TEST_F(SceneChange, ReloadAndKeyNavigationLoadTheActiveOrChosenScene) {
    Start(1);
    Frame();
    MarkScene();
    // Without a fade a single frame is enough for the new scene. The index is the same as before,
    // so the marker has to prove the change.
    CUtils::ReloadScene(app->CurrentScene(), false);
    Frame();
    EXPECT_TRUE(SceneReplaced()) << "a new home scene";
    EXPECT_EQ(app->CurrentSceneIndex(), 1);

    auto* go = app->CurrentScene().Create<GotoScene>(nullptr, "to-intro");
    go->sceneIndex = 0;
    go->useKeyCode = true;
    Frame();
    EXPECT_EQ(app->CurrentSceneIndex(), 1) << "no key, no change";
    // The press waits in the queue until the next frame reads it. It carries no target, as
    // GotoScene already knows its scene.
    app->HeadlessInput()->Push({platform::InputEvent::Kind::Back, {}});
    Frame();
    EXPECT_EQ(app->CurrentSceneIndex(), 0);
}

TEST_F(SceneChange, TheFaderOfEachNewSceneFetchesTheRemoteText) {
    for (const char* var : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(var);
    // Declared before the server, which keeps a pointer to it, and therefore destroyed after it.
    loopback::Certificate cert;
    loopback::Server server({&cert, loopback::Reply(200, R"({"ba":"from the web"})"), false});
    Start(1);
    cert.WritePem(dataDir / "ca.pem");
    Frame();
    EXPECT_EQ(server.Connections(), 0) << "no address configured, no fetch";

    // Set once the first scene is already running, so only a scene made later can fetch from it.
    // The reload below makes that scene.
    GTil::settings.url = server.Url();
    GTil::settings.web.caFile = (dataDir / "ca.pem").string();
    CUtils::ReloadScene(app->CurrentScene(), false);
    platform::KeyValueStore* store = GTil::settings.store;
    ASSERT_NE(store, nullptr);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames deliver the answer but the server replies in real time, hence the sleep between
    // frames and a limit of ten real seconds.
    while (store->GetString("ba") != "from the web" && std::chrono::steady_clock::now() < giveUp) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(store->GetString("ba"), "from the web") << "kept as plain text, outside the cipher";
    // One new scene makes one request; the many frames played while waiting add none.
    EXPECT_EQ(server.Connections(), 1);
}

// The first scene's back key, with the shell's dialogs in the scene.
class FirstSceneBackKey : public ShellFixture {};

TEST_F(FirstSceneBackKey, QuitsUnlessADialogIsShowing) {
    BuildShell();
    // Switched off on purpose, so the check after the next line proves that creating the
    // controller switches it on.
    CPrefStore::useRijndael(false);
    scene->Create<FirstSceneController>(nullptr);
    EXPECT_TRUE(CPrefStore::IsCipherOn());
    Frames(1);

    shell.dialogs->ShowOkDialog("Title", "Message", nullptr, DialogShow::REPLACE_CURRENT);
    RunFor(0.5);
    ASSERT_TRUE(shell.dialogs->IsDialogShowing());
    Back();  // closes the dialog, and only that
    EXPECT_FALSE(scene->QuitRequested());
    // Lets the dialog finish closing, so that the second press finds none showing and reaches the
    // quit.
    RunFor(0.5);
    Back();
    EXPECT_TRUE(scene->QuitRequested());
}

}  // namespace
