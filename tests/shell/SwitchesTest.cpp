/*
 * Works the sound, music and vibration switches, mostly by real taps, and checks what the headless
 * backend recorded. A muted effect is still logged, marked as muted, while a pulse with vibration
 * off leaves no entry, so the two are checked differently. Settings that must outlast a run go
 * through Restart, which saves and reopens the store before the shell is built again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/headless/HeadlessAudio.h"
#include "shell/ButtonMusicToggle.h"
#include "shell/ButtonSoundToggle.h"
#include "shell/ButtonVibrationToggle.h"
#include "shell/Haptics.h"
#include "shell/Music.h"
#include "shell/Sound.h"

namespace {

using platform::HapticPulse;

class SwitchesTest : public ShellFixture {
  protected:
    // The base goes first because it opens the store and makes the scene that BuildShell fills.
    void SetUp() override {
        ShellFixture::SetUp();
        BuildShell();
    }
    template <typename T>
    T* AddToggle() {
        T* toggle = scene->CreateUi<T>(nullptr);
        // Lets the toggle start before a test reads isOn or taps it.
        Frames(1);
        return toggle;
    }
    // The effects played since the log was last cleared, with whether they were heard.
    std::vector<std::pair<std::string, bool>> Heard() const {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& e : headless.audio->EffectsPlayed()) out.emplace_back(e.clip, !e.muted);
        return out;
    }
    // Sends five kinds in the order the first test expects them back. Heavy and Failure are not
    // among them, so the vibration test calls those itself.
    static void PulseEveryKind() {
        Haptics::Selection();
        Haptics::Light();
        Haptics::Medium();
        Haptics::Success();
        Haptics::Warning();
    }
};

TEST_F(SwitchesTest, OnAFirstRunEverythingIsOnAndWorks) {
    EXPECT_TRUE(Sound::IsEnabled());
    EXPECT_TRUE(Music::IsEnabled());
    EXPECT_TRUE(Haptics::enabled);
    EXPECT_EQ(scene->Dump().Build()["switches"],
              (nlohmann::json{{"sound", true}, {"music", true}, {"vibration", true}}));

    headless.audio->ClearCalls();
    Sound::instance->Play(Sound::Others::Buy, 1);
    Sound::instance->PlayButton();
    EXPECT_EQ(Heard(), (std::vector<std::pair<std::string, bool>>{{"buy", true}, {"button", true}}));
    // The pulse log was not cleared, so the exact match below also requires that start-up and the
    // button sound sent none.
    PulseEveryKind();
    EXPECT_EQ(headless.haptics->Pulses(),
              (std::vector<HapticPulse>{HapticPulse::Selection, HapticPulse::Light, HapticPulse::Medium,
                                        HapticPulse::Success, HapticPulse::Warning}));
}

TEST_F(SwitchesTest, AnEffectSetsTheVolumeOfItsChannelFirst) {
    headless.audio->ClearCalls();
    Sound::instance->Play(Sound::Others::Goal, 0.4f);
    const auto effects = headless.audio->EffectsPlayed();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].clip, "goal");
    EXPECT_EQ(effects[0].channel, Sound::instance->audioSource);
    EXPECT_FLOAT_EQ(effects[0].channelVolume, 0.4f);
}

TEST_F(SwitchesTest, TheSoundToggleIsHeardTurningSoundOffButNotTurningItOn) {
    auto* toggle = AddToggle<ButtonSoundToggle>();
    EXPECT_TRUE(toggle->isOn);
    headless.audio->ClearCalls();

    Tap(*toggle);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(Sound::IsEnabled());
    EXPECT_TRUE(headless.audio->IsChannelMuted(Sound::instance->audioSource));
    EXPECT_TRUE(headless.audio->IsChannelMuted(Sound::instance->loopAudioSource));
    Sound::instance->Play(Sound::Others::Merge, 1);  // still started, on a muted channel

    Tap(*toggle);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FALSE(headless.audio->IsChannelMuted(Sound::instance->audioSource));
    EXPECT_FALSE(headless.audio->IsChannelMuted(Sound::instance->loopAudioSource));

    // The first tap's click starts before the channel is muted, so it is heard; merge falls in the
    // muted stretch; the second tap's click starts before the channel is unmuted, so it is logged
    // but silent.
    EXPECT_EQ(Heard(), (std::vector<std::pair<std::string, bool>>{
                           {"button", true}, {"merge", false}, {"button", false}}));
}

TEST_F(SwitchesTest, TheMusicToggleStopsTheTrackAndStartsItAgain) {
    Music::instance->Play(Music::Type::MainMusic);
    RunFor(0.6);
    auto* toggle = AddToggle<ButtonMusicToggle>();
    Tap(*toggle);
    EXPECT_FALSE(headless.audio->IsMusicPlaying());
    EXPECT_FALSE(Music::IsEnabled());
    Tap(*toggle);
    // The stop is checked after the tap's single frame, but the restart is given 0.6 s, about 36
    // frames.
    RunFor(0.6);
    EXPECT_TRUE(headless.audio->IsMusicPlaying());
}

TEST_F(SwitchesTest, VibrationOffStopsEveryPulseAndStaysOffAfterARestart) {
    auto* toggle = AddToggle<ButtonVibrationToggle>();
    Tap(*toggle);
    EXPECT_FALSE(Haptics::enabled);
    PulseEveryKind();
    Haptics::Heavy();
    Haptics::Failure();
    EXPECT_TRUE(headless.haptics->Pulses().empty());

    // The flag is class-wide and outlives the scene; left false, it would pass the check after
    // Restart without the store being read.
    Haptics::enabled = true;  // a new run starts from the default...
    Restart();                // ...until the shell applies the stored switch
    EXPECT_FALSE(Haptics::enabled);
    PulseEveryKind();
    EXPECT_TRUE(headless.haptics->Pulses().empty());
    EXPECT_EQ(scene->Dump().Build()["switches"]["vibration"], false);

    // The toggle's start step, as the game controller runs it, shows the stored switch.
    auto* again = AddToggle<ButtonVibrationToggle>();
    EXPECT_FALSE(again->isOn);
    Tap(*again);
    EXPECT_TRUE(Haptics::enabled);
    Haptics::Light();
    // The log has run since the test began, so a single Light also shows that neither tap on a
    // toggle left a pulse.
    EXPECT_EQ(headless.haptics->Pulses(), std::vector<HapticPulse>{HapticPulse::Light});
}

TEST_F(SwitchesTest, SoundOffIsAppliedWhenTheSceneStarts) {
    Sound::SetEnabled(false);
    Restart();
    headless.audio->ClearCalls();
    // The instance is read afresh here, since the earlier Sound went with the scene that Restart
    // destroyed.
    Sound::instance->Play(Sound::Others::LevelUp, 1);
    EXPECT_EQ(Heard(), (std::vector<std::pair<std::string, bool>>{{"level_up", false}}));
}

TEST_F(SwitchesTest, PulsesStopWithTheSceneThatCarriedThem) {
    // The headless parts belong to the fixture, so the pulse log can still be read once the scene
    // is gone.
    scene.reset();
    Haptics::Medium();  // no scene, no backend: nothing, and no crash
    EXPECT_TRUE(headless.haptics->Pulses().empty());
}

}  // namespace
