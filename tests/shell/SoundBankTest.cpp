#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "shell/SoundBank.h"
#include "shell/SoundMusic.h"

namespace {

using Samples = std::vector<int16_t>;
constexpr double RATE = platform::SAMPLE_RATE;

double Dbfs(double amplitude) {
    return 20.0 * std::log10(std::max(amplitude, 1e-9) / 32767.0);
}

double PeakDb(const Samples& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return Dbfs(peak);
}

double RmsDb(const Samples& s) {
    double sum = 0;
    for (int16_t v : s) sum += static_cast<double>(v) * v;
    return Dbfs(std::sqrt(sum / static_cast<double>(std::max<size_t>(s.size(), 1))));
}

// The RMS level of the loudest 50 ms (all of it when shorter): how loud a
// short sound is heard.
double LoudestWindowDb(const Samples& s) {
    const size_t window = std::min(s.size(), static_cast<size_t>(RATE * 0.05));
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    return Dbfs(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(std::max<size_t>(window, 1))));
}

double Seconds(const Samples& s) {
    return static_cast<double>(s.size()) / RATE;
}

// Sign changes per second: a cheap measure of how bright a sound is.
double ZeroCrossingRate(const Samples& s) {
    long crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return static_cast<double>(crossings) / Seconds(s);
}

// The beat of a track, in seconds: the strongest period (between 0.35 and 1 s,
// i.e. 60 to 170 beats a minute) of the rises in high-frequency energy, which
// is where drums and note attacks show up.
double BeatSeconds(const Samples& s) {
    constexpr int FRAME = 441;  // 10 ms
    std::vector<double> energy;
    for (size_t f = 2; f + FRAME <= s.size(); f += FRAME) {
        double sum = 0;
        for (int i = 0; i < FRAME; ++i) {
            const double d = s[f + i] - 2.0 * s[f + i - 1] + s[f + i - 2];
            sum += d * d;
        }
        energy.push_back(std::sqrt(sum));
    }
    std::vector<double> rise(energy.size(), 0.0);
    for (size_t k = 1; k < energy.size(); ++k) rise[k] = std::max(0.0, energy[k] - energy[k - 1]);
    const auto score = [&](int lag) {
        double sum = 0;
        for (size_t k = 0; k + lag < rise.size(); ++k) sum += rise[k] * rise[k + lag];
        return sum / static_cast<double>(rise.size() - lag);
    };
    int best = 35;
    for (int lag = 35; lag <= 100; ++lag) {
        if (score(lag) > score(best)) best = lag;
    }
    // A parabola through the peak and its neighbours places it between frames.
    const double before = score(best - 1), peak = score(best), after = score(best + 1);
    const double curve = before - 2.0 * peak + after;
    const double offset = curve < 0 ? 0.5 * (before - after) / curve : 0.0;
    return (best + offset) * FRAME / RATE;
}

// How much larger the step from the last sample back to the first is than the
// largest step around it: a seamless loop reads about 1, a cut mid-sound far more.
double SeamJumpRatio(const Samples& s) {
    const long n = static_cast<long>(s.size());
    const auto at = [&](long i) { return static_cast<double>(s[((i % n) + n) % n]); };
    double neighbours = 1.0;
    for (long i = -32; i < 32; ++i) {
        if (i == -1) continue;  // that is the seam itself
        neighbours = std::max(neighbours, std::fabs(at(i + 1) - at(i)));
    }
    return std::fabs(at(0) - at(-1)) / neighbours;
}

// The step between neighbouring samples that `fraction` of all steps stay within.
int PercentileStep(const Samples& s, double fraction) {
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    const size_t at = static_cast<size_t>(fraction * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    return steps[at];
}

// Every clip, rendered once for the whole program.
const std::map<std::string, Samples>& Clips() {
    static const std::map<std::string, Samples> clips = [] {
        std::map<std::string, Samples> byName;
        for (platform::SoundClip& clip : SoundBank::BuildAll()) byName[clip.name] = std::move(clip.samples);
        return byName;
    }();
    return clips;
}

const Samples& Clip(const std::string& name) {
    static const Samples none;
    auto found = Clips().find(name);
    return found == Clips().end() ? none : found->second;
}

const std::vector<std::string> EFFECTS = {"goal", "merge",     "return",   "start", "unswap",
                                          "buy",  "merge_new", "level_up", "button"};
const std::vector<std::string> MUSIC = {"music_main", "music_speedx2"};

std::vector<std::string> Names(const std::vector<platform::SoundClip>& clips) {
    std::vector<std::string> names;
    for (const platform::SoundClip& clip : clips) names.push_back(clip.name);
    return names;
}

TEST(SoundBank, SuppliesOneClipPerEffectButtonAndTrackUnderTheirNames) {
    // The sound and music components index these lists by their enumerations.
    EXPECT_EQ(std::vector<std::string>(SoundBank::OTHERS_CLIPS.begin(), SoundBank::OTHERS_CLIPS.end()),
              std::vector<std::string>(EFFECTS.begin(), EFFECTS.begin() + 8));
    EXPECT_EQ(std::string(SoundBank::BUTTON_CLIPS[0]), "button");
    EXPECT_EQ(std::vector<std::string>(SoundBank::MUSIC_CLIPS.begin(), SoundBank::MUSIC_CLIPS.end()), MUSIC);

    // Effects come first, on their own, so the game can start while the music is built.
    EXPECT_EQ(Names(SoundBank::BuildEffects()), EFFECTS);
    EXPECT_EQ(Clips().size(), EFFECTS.size() + MUSIC.size());
    for (const std::string& name : MUSIC) EXPECT_TRUE(Clips().count(name)) << name;
}

// How loud an effect is heard, by what it is for.
enum class Role { Frequent, Action, Reward };

struct EffectCase {
    const char* name;
    double minSeconds, maxSeconds;
    Role role;
};

// Lengths that keep each effect what it is for: the shot and the click repeat
// constantly and must stay short; the reveal and level-up may take their time.
constexpr EffectCase EFFECT_CASES[] = {
    {"goal", 0.06, 0.2, Role::Frequent},   {"merge", 0.2, 0.45, Role::Action},
    {"return", 0.3, 0.6, Role::Action},    {"start", 0.15, 0.35, Role::Action},
    {"unswap", 0.12, 0.3, Role::Action},   {"buy", 0.25, 0.5, Role::Action},
    {"merge_new", 0.9, 1.6, Role::Reward}, {"level_up", 1.1, 2.0, Role::Reward},
    {"button", 0.02, 0.1, Role::Frequent},
};

TEST(SoundBank, EffectsAreShortAudibleUnclippedAndSilentAtBothEnds) {
    for (const EffectCase& c : EFFECT_CASES) {
        SCOPED_TRACE(c.name);
        const Samples& s = Clip(c.name);
        ASSERT_FALSE(s.empty());
        EXPECT_GE(Seconds(s), c.minSeconds);
        EXPECT_LE(Seconds(s), c.maxSeconds);
        EXPECT_GT(RmsDb(s), -35.0);
        // Headroom so that a few at once over the music never clip.
        EXPECT_LE(PeakDb(s), -2.0);
        // Faded in and out: no click when a clip starts or is cut off.
        EXPECT_LE(std::abs(s.front()), 150);
        EXPECT_LE(std::abs(s.back()), 150);
    }
}

// Balanced as heard: effects of one role are about equally loud, rewards stand
// out over actions, and the shot and click that repeat all the time sit below
// the actions.
TEST(SoundBank, EffectsOfARoleAreEquallyLoudAndTheRolesStepDown) {
    std::map<Role, std::pair<double, double>> range;  // quietest, loudest
    for (const EffectCase& c : EFFECT_CASES) {
        const double loudness = LoudestWindowDb(Clip(c.name));
        auto [it, fresh] = range.try_emplace(c.role, loudness, loudness);
        it->second = {std::min(it->second.first, loudness), std::max(it->second.second, loudness)};
    }
    for (const auto& [role, r] : range) {
        SCOPED_TRACE(static_cast<int>(role));
        EXPECT_LE(r.second - r.first, 3.5);
        EXPECT_GE(r.first, -20.0);
    }
    EXPECT_GT(range[Role::Reward].second, range[Role::Action].second);
    EXPECT_GT(range[Role::Action].first, range[Role::Frequent].second);
}

TEST(SoundBank, MusicSitsBelowEveryEffect) {
    double quietestEffect = 0;
    for (const EffectCase& c : EFFECT_CASES)
        quietestEffect = std::min(quietestEffect, LoudestWindowDb(Clip(c.name)));
    for (const std::string& name : MUSIC) {
        SCOPED_TRACE(name);
        const Samples& s = Clip(name);
        ASSERT_FALSE(s.empty());
        EXPECT_GT(RmsDb(s), -40.0);
        EXPECT_LE(PeakDb(s), -10.0);
        EXPECT_LT(LoudestWindowDb(s), quietestEffect - 3.0);
    }
}

TEST(SoundBank, MusicLoopsWithoutASeamOverWholeBars) {
    for (const std::string& name : MUSIC) {
        SCOPED_TRACE(name);
        const Samples& s = Clip(name);
        ASSERT_GT(s.size(), 1000u);
        EXPECT_LE(SeamJumpRatio(s), 2.0);
        EXPECT_LE(std::abs(s.front() - s.back()), PercentileStep(s, 0.99));

        const double bars = Seconds(s) / (4.0 * BeatSeconds(s));
        EXPECT_NEAR(bars, std::round(bars), 0.15);
        EXPECT_GE(std::round(bars), 8.0);
    }
}

TEST(SoundBank, BoostTrackIsFasterAndBrighterThanTheMainTrack) {
    const Samples& main = Clip("music_main");
    const Samples& boost = Clip("music_speedx2");
    EXPECT_LT(BeatSeconds(boost), 0.85 * BeatSeconds(main));
    EXPECT_GT(ZeroCrossingRate(boost), 1.2 * ZeroCrossingRate(main));
}

TEST(SoundBank, EveryClipSoundsDifferentFromEveryOther) {
    std::vector<std::string> all = EFFECTS;
    all.insert(all.end(), MUSIC.begin(), MUSIC.end());
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Samples& a = Clip(all[i]);
            const Samples& b = Clip(all[j]);
            const double lengths = std::fabs(std::log(Seconds(a) / Seconds(b)));
            const double brightness = std::fabs(std::log(ZeroCrossingRate(a) / ZeroCrossingRate(b)));
            EXPECT_TRUE(lengths > 0.1 || brightness > 0.2) << all[i] << " and " << all[j];
        }
    }
}

TEST(SoundBank, RendersTheSameSamplesOnEveryRunAndOnAnyThread) {
    // The game may build the music on a worker while it starts with the effects.
    std::vector<platform::SoundClip> music;
    std::thread worker([&] { music = SoundBank::BuildMusic(); });
    std::vector<platform::SoundClip> effects = SoundBank::BuildEffects();
    worker.join();
    for (const std::vector<platform::SoundClip>* list : {&effects, &music}) {
        for (const platform::SoundClip& clip : *list)
            EXPECT_TRUE(clip.samples == Clip(clip.name)) << clip.name;
    }
}

TEST(SoundBank, MusicMadeAPieceAtATimeIsTheSameMusicInManySmallSteps) {
    // A page without threads makes the music between frames: each step must
    // be a small share of the work, and the end the same tracks.
    SoundMusic::Maker maker;
    int steps = 1;
    while (!maker.Step()) ++steps;
    EXPECT_TRUE(maker.Step()) << "stays made";
    EXPECT_GE(steps, 2 * 16) << "at least a step per bar of each track";
    const std::vector<platform::SoundClip> music = maker.Take();
    ASSERT_EQ(music.size(), SoundBank::MUSIC_CLIPS.size());
    for (size_t i = 0; i < music.size(); ++i) {
        EXPECT_EQ(music[i].name, SoundBank::MUSIC_CLIPS[i]);
        EXPECT_TRUE(music[i].samples == Clip(music[i].name)) << music[i].name;
    }
}

uint32_t ReadLe(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

TEST(SoundBankWav, WritesAPlayableMonoSixteenBitFile) {
    const platform::SoundClip clip{"test", {0, 1, -1, 32767, -32767, 1234, -4321}};
    const std::string path = testing::TempDir() + "soundbank_test.wav";
    ASSERT_TRUE(SoundBank::WriteWav(clip, path));

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 44 + 2 * clip.samples.size());
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(ReadLe(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(ReadLe(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(ReadLe(bytes, 22, 2), 1u);  // mono
    EXPECT_EQ(ReadLe(bytes, 24, 4), 44100u);
    EXPECT_EQ(ReadLe(bytes, 28, 4), 88200u);
    EXPECT_EQ(ReadLe(bytes, 34, 2), 16u);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(ReadLe(bytes, 40, 4), 2 * clip.samples.size());
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        EXPECT_EQ(static_cast<int16_t>(ReadLe(bytes, 44 + 2 * i, 2)), clip.samples[i]) << i;
    }
    std::filesystem::remove(path);
}

TEST(SoundBankWav, ReportsAFileItCannotWrite) {
    std::vector<std::string> warnings;
    platform::Log::SetSink([&](platform::LogLevel level, const std::string& line) {
        if (level == platform::LogLevel::Warning) warnings.push_back(line);
    });
    const std::string path = testing::TempDir() + "no_such_folder/clip.wav";
    EXPECT_FALSE(SoundBank::WriteWav({"test", {1, 2, 3}}, path));
    platform::Log::SetSink(nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos);
}

// Not a check: writes every clip as a WAV file for listening. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*ForListening'; the folder
// is $BREACHLINE_SOUND_DIR, else the test temp folder.
TEST(SoundBankWav, DISABLED_WritesEveryClipForListening) {
    const char* dir = std::getenv("BREACHLINE_SOUND_DIR");
    const std::filesystem::path folder = dir ? dir : testing::TempDir() + "breachline-sounds";
    std::filesystem::create_directories(folder);
    for (const platform::SoundClip& clip : SoundBank::BuildAll()) {
        EXPECT_TRUE(SoundBank::WriteWav(clip, (folder / (clip.name + ".wav")).string()));
    }
    std::printf("clips written to %s\n", folder.string().c_str());
}

}  // namespace
