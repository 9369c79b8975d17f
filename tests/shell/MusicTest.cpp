/*
 * Drives the shell's music object through game time against the headless audio backend and judges
 * it by the calls that backend recorded. The tests of playback begin with PlayMain, which lets the
 * first change finish and clears the record, so what is asserted later was caused by the test
 * itself. Log then turns the record into an ordered list of names and a list of volumes. The cases
 * run from a plain change of track through ignored and overtaken requests to the on/off switch and
 * its stored value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "platform/headless/HeadlessAudio.h"
#include "shell/Music.h"
#include "shell/SoundBank.h"

namespace {

using platform::AudioCall;

// What the music stream was told, in order: volume steps as numbers, the
// other calls by name.
struct StreamLog {
    // A volume step leaves the word "volume" here as well, so its place between stop and play can
    // be checked. The n-th such word belongs to the n-th entry of volumes.
    std::vector<std::string> calls;
    std::vector<float> volumes;
};

class MusicTest : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        BuildShell();
        music = shell.music;
    }
    // Starts the main track and lets its change finish, then forgets the log.
    void PlayMain() {
        music->Play(Music::Type::MainMusic);
        // Long enough for a whole change: the first test below sees one finished after 0.55 s.
        RunFor(0.6);
        ASSERT_EQ(music->currentType, Music::Type::MainMusic);
        ASSERT_TRUE(headless.audio->IsMusicPlaying());
        headless.audio->ClearCalls();
    }
    StreamLog Log() const {
        StreamLog log;
        for (const AudioCall& c : headless.audio->Calls()) {
            switch (c.kind) {
                case AudioCall::Kind::SetMusicVolume:
                    log.calls.push_back("volume");
                    log.volumes.push_back(c.volume);
                    break;
                case AudioCall::Kind::PlayMusic:
                    log.calls.push_back("play " + c.clip);
                    break;
                case AudioCall::Kind::StopMusic:
                    log.calls.push_back("stop");
                    break;
                default:
                    break;
            }
        }
        return log;
    }
    Music* music = nullptr;
};

TEST_F(MusicTest, AChangeOfTrackFadesOutInFiveStepsThenStartsTheNewTrackAtFullVolume) {
    PlayMain();
    const double asked = Now();
    music->Play(Music::Type::SpeedX2);
    // The swap is bracketed: at 0.45 s the old track is still current, 0.1 s later the new one is.
    RunFor(0.45);
    EXPECT_EQ(music->currentType, Music::Type::MainMusic) << "the old track is current while it fades";
    EXPECT_EQ(headless.audio->MusicClip(), SoundBank::MUSIC_MAIN);
    RunFor(0.1);
    EXPECT_EQ(music->currentType, Music::Type::SpeedX2);

    const StreamLog log = Log();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"volume", "volume", "volume", "volume", "volume", "stop",
                                                   "play music_speedx2", "volume"}));
    // Five steps of 0.2 take the volume from 1 to 0. The sixth value is set after the new track
    // has started and matches the last "volume" in the list above.
    const std::vector<float> expected{0.8f, 0.6f, 0.4f, 0.2f, 0.f, 1.f};
    ASSERT_EQ(log.volumes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(log.volumes[i], expected[i], 1e-5) << "step " << i;
    EXPECT_TRUE(headless.audio->IsMusicPlaying());
    EXPECT_FLOAT_EQ(headless.audio->MusicVolume(), 1);
    EXPECT_LE(Now() - asked, 0.55 + 1e-6);

    const auto dump = scene->Dump().Build()["music"];
    EXPECT_EQ(dump["track"], "SpeedX2");
    EXPECT_EQ(dump["playing"], true);
    EXPECT_FLOAT_EQ(dump["volume"].get<float>(), 1);
}

TEST_F(MusicTest, NoneAndThePlayingTrackChangeNothing) {
    PlayMain();
    for (Music::Type type : {Music::Type::None, Music::Type::MainMusic}) {
        music->Play(type);
        RunFor(1);
        // The record is not cleared between the two passes, so the second also catches a late
        // effect of the first request.
        EXPECT_TRUE(headless.audio->Calls().empty()) << Music::TypeName(type);
        EXPECT_EQ(music->currentType, Music::Type::MainMusic);
        EXPECT_TRUE(headless.audio->IsMusicPlaying());
    }
}

TEST_F(MusicTest, ARequestDuringAFadeDecidesWhereTheFadeEnds) {
    PlayMain();
    // The boost starts and ends again before the main track has faded out.
    music->Play(Music::Type::SpeedX2);
    // In mid-fade SpeedX2 is asked for but not yet current. The next request names the track that
    // still is, and has to replace the pending one.
    RunFor(0.2);
    music->Play(Music::Type::MainMusic);
    RunFor(1);
    EXPECT_EQ(music->currentType, Music::Type::MainMusic);
    EXPECT_EQ(headless.audio->MusicClip(), SoundBank::MUSIC_MAIN);
    EXPECT_TRUE(headless.audio->IsMusicPlaying());
    EXPECT_FLOAT_EQ(headless.audio->MusicVolume(), 1);
    // The final clip alone would not show a boost track that started briefly and was replaced.
    for (const std::string& call : Log().calls) EXPECT_NE(call, "play music_speedx2");
}

TEST_F(MusicTest, TheMusicSwitchStopsAtOnceAndRestartsTheTrackThroughAChange) {
    PlayMain();
    Music::SetEnabled(false, true);
    // No time passes after the switch, so the stop has to happen inside SetEnabled.
    EXPECT_FALSE(headless.audio->IsMusicPlaying());
    EXPECT_FALSE(Music::IsEnabled());

    // Off, a change still happens but nothing plays.
    music->Play(Music::Type::SpeedX2);
    RunFor(0.6);
    EXPECT_EQ(music->currentType, Music::Type::SpeedX2);
    EXPECT_FALSE(headless.audio->IsMusicPlaying());

    Music::SetEnabled(true, true);
    EXPECT_FALSE(headless.audio->IsMusicPlaying()) << "it comes back through a change of track";
    RunFor(0.6);
    EXPECT_TRUE(headless.audio->IsMusicPlaying());
    // The track that comes back is the one chosen while the music was off, not the one that was
    // stopped.
    EXPECT_EQ(headless.audio->MusicClip(), SoundBank::MUSIC_SPEEDX2);
}

TEST_F(MusicTest, TheSwitchIsStoredAndReadOnWhenNeverSet) {
    EXPECT_TRUE(Music::IsEnabled());
    // Checked after the read above, so it also shows that asking for the switch does not store a
    // value.
    EXPECT_FALSE(CPrefStore::HasKey(Music::KEY));
    Music::SetEnabled(false, false);
    // The music pointer dates from SetUp, so after the restart the test uses static calls and the
    // new scene's dump.
    Restart();
    EXPECT_FALSE(Music::IsEnabled());
    EXPECT_EQ(scene->Dump().Build()["switches"]["music"], false);
}

}  // namespace
