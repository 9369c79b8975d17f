// What the sound bank hands to the audio when a scene is built: every clip by
// name to an audio that never plays samples (nothing is synthesised for it),
// the effects at once to one that does, and the music a few frames later,
// made on a worker thread, standing in as short silences until then.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "ShellFixture.h"
#include "shell/Music.h"
#include "shell/SoundBank.h"

namespace {

// An audio that plays what it is given and remembers the last samples of each clip.
class PlayingAudio : public platform::Audio {
  public:
    void AddClip(const platform::SoundClip& clip) override {
        samples[clip.name] = clip.samples.size();
        ++added[clip.name];
    }
    void PlayEffect(const std::string&, int, float) override {}
    void SetChannelVolume(int, float) override {}
    void SetChannelMuted(int, bool) override {}
    // Like the SDL audio, a clip it was never given cannot be played.
    void PlayMusic(const std::string& clip) override {
        if (samples.count(clip)) music = clip;
    }
    void StopMusic() override { music.clear(); }
    bool IsMusicPlaying() const override { return !music.empty(); }
    void SetMusicVolume(float) override {}

    std::map<std::string, size_t> samples;
    std::map<std::string, int> added;
    std::string music;
};

std::vector<std::string> AllNames() {
    std::vector<std::string> names;
    for (const char* name : SoundBank::OTHERS_CLIPS) names.push_back(name);
    for (const char* name : SoundBank::BUTTON_CLIPS) names.push_back(name);
    for (const char* name : SoundBank::MUSIC_CLIPS) names.push_back(name);
    return names;
}

class ClipLoadingTest : public ShellFixture {};

TEST_F(ClipLoadingTest, TheNamesCoverEveryClipTheBankMakes) {
    std::vector<std::string> made;
    for (const auto& clip : SoundBank::BuildAll()) made.push_back(clip.name);
    std::vector<std::string> named = AllNames();
    std::sort(made.begin(), made.end());
    std::sort(named.begin(), named.end());
    EXPECT_EQ(made, named);
}

TEST_F(ClipLoadingTest, AnAudioThatRecordsOnlyKnowsEveryClipByName) {
    BuildShell();
    for (const std::string& name : AllNames()) EXPECT_TRUE(headless.audio->HasClip(name)) << name;
}

TEST_F(ClipLoadingTest, APlayingAudioGetsTheEffectsAtOnceAndTheMusicWhenItIsMade) {
    auto owned = std::make_unique<PlayingAudio>();
    PlayingAudio& audio = *owned;
    headless.backend.audio = std::move(owned);
    headless.audio = nullptr;
    NewScene();
    BuildShell();
    for (const char* name : SoundBank::OTHERS_CLIPS) EXPECT_GT(audio.samples[name], 1000u) << name;
    for (const char* name : SoundBank::MUSIC_CLIPS) EXPECT_TRUE(audio.samples.count(name)) << name;
    // The music may be started from the first frames, whether or not it is made yet.
    shell.music->Play(Music::Type::MainMusic);
    Frames(30);
    EXPECT_EQ(audio.music, SoundBank::MUSIC_MAIN);

    const auto real = SoundBank::BuildMusic();
    const auto delivered = [&] {
        for (const auto& clip : real)
            if (audio.samples[clip.name] != clip.samples.size()) return false;
        return true;
    };
    for (int i = 0; i < 500 && !delivered(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(delivered()) << "the made tracks replace the silences";
    EXPECT_EQ(audio.music, SoundBank::MUSIC_MAIN) << "and the track goes on playing";

    // A scene built once the music exists gets it straight away.
    audio.added.clear();
    NewScene();
    BuildShell();
    for (const auto& clip : real) {
        EXPECT_EQ(audio.added[clip.name], 1) << clip.name;
        EXPECT_EQ(audio.samples[clip.name], clip.samples.size()) << clip.name;
    }
}

}  // namespace
