#include "shell/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "shell/SoundBank.h"
#include "shell/SoundDsp.h"

using namespace dsp;

namespace {

// No sample of an effect goes above this: headroom for a few of them at once.
constexpr float PEAK_CEILING_DB = -2.5f;

// The RMS level of the loudest 50 ms of a sound (all of it when shorter): how
// loud a short effect is heard, which its single loudest sample does not tell.
float LoudestWindowRms(const Buffer& b) {
    const size_t window = std::min(b.size(), static_cast<size_t>(Samples(0.05f)));
    if (window == 0) return 0.0f;
    double sum = 0, loudest = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        sum += static_cast<double>(b[i]) * b[i];
        if (i >= window) sum -= static_cast<double>(b[i - window]) * b[i - window];
        if (i + 1 >= window) loudest = std::max(loudest, sum);
    }
    return static_cast<float>(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));
}

// Fades both ends to exactly zero and sets the level: the loudest 50 ms at
// `loudnessDb`, unless that would take a sample above PEAK_CEILING_DB.
platform::SoundClip FinishEffect(const char* name, Buffer b, float loudnessDb, float fadeIn, float fadeOut) {
    const int in = std::min<int>(Samples(fadeIn), static_cast<int>(b.size()) / 2);
    const int out = std::min<int>(Samples(fadeOut), static_cast<int>(b.size()) / 2);
    for (int i = 0; i < in; ++i) b[i] *= Rise(static_cast<float>(i), static_cast<float>(in));
    const int n = static_cast<int>(b.size());
    for (int i = 0; i < out; ++i) b[n - 1 - i] *= Rise(static_cast<float>(i), static_cast<float>(out));
    const float peak = Peak(b), loudness = LoudestWindowRms(b);
    if (peak <= 0.0f || loudness <= 0.0f) return {name, ToPcm(b, 0.0f)};
    return {name, ToPcm(b, std::min(DbToGain(loudnessDb) / loudness, DbToGain(PEAK_CEILING_DB) / peak))};
}

// Levels, set by how loud each sound is heard (its loudest 50 ms) rather than
// by its loudest sample, which made a bright click as loud as a full chord.
// Rewards stand out; the actions of play sit a little lower; the shot and the
// click repeat many times a second and may overlap, so they sit lower still;
// the music's loudest moments stay well under every effect.
constexpr float REWARD_LOUDNESS_DB = -11.0f;
constexpr float ACTION_LOUDNESS_DB = -13.0f;
constexpr float FREQUENT_LOUDNESS_DB = -17.0f;

// A shot lands: a soft thud with a falling pitch, a tick of contact and a
// two-note coin glint. It plays several times a second, so nothing in it is sharp.
platform::SoundClip MakeGoal() {
    const float length = 0.12f;
    Buffer b(Samples(length), 0.0f);
    Rng rng(0x60A1u);
    OnePoleLowPass tickLow(4500.0f);
    OnePoleHighPass tickHigh(900.0f);
    float thud = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / SR;
        thud += (80.0f + 150.0f * std::exp(-t / 0.016f)) / SR;
        const float body = Sine(thud) * std::exp(-t / 0.03f);
        const float tick = tickHigh.Process(tickLow.Process(rng.Noise())) * std::exp(-t / 0.004f);
        float glint = 0.0f;
        if (t > 0.006f) {
            const float u = t - 0.006f;
            glint += 0.22f * Sine(1975.5f * u) * Rise(u, 0.003f) * std::exp(-u / 0.03f);
        }
        if (t > 0.034f) {
            const float u = t - 0.034f;
            glint += 0.26f * Sine(2637.0f * u) * Rise(u, 0.003f) * std::exp(-u / 0.035f);
        }
        b[i] = 0.9f * body + 0.45f * tick + glint;
    }
    return FinishEffect(SoundBank::GOAL, std::move(b), FREQUENT_LOUDNESS_DB, 0.001f, 0.02f);
}

// Two pieces become one: a quick rising fifth, each note a bright FM blip.
platform::SoundClip MakeMerge() {
    Buffer b(Samples(0.3f), 0.0f);
    FmVoice low{.hz = MidiHz(79),
                .ratio = 1.0f,
                .index = 2.6f,
                .indexDecay = 0.05f,
                .indexFloor = 0.7f,
                .attack = 0.003f,
                .decay = 0.07f,
                .release = 0.02f,
                .glide = -0.6f,
                .glideTime = 0.012f};
    AddFm(b, 0.0f, 0.1f, low, 0.8f);
    FmVoice high = low;
    high.hz = MidiHz(86);
    high.decay = 0.09f;
    high.release = 0.05f;
    AddFm(b, 0.075f, 0.22f, high, 0.9f);
    b = Reverb(b, 0.12f, 0.7f, 0.4f);
    b.resize(Samples(0.3f));
    return FinishEffect(SoundBank::MERGE, std::move(b), ACTION_LOUDNESS_DB, 0.002f, 0.03f);
}

// The shooter copy flies home: a band of noise sweeping up and down like a pass-by,
// with a falling tone for the swoop.
platform::SoundClip MakeReturn() {
    const float length = 0.4f;
    Buffer b(Samples(length), 0.0f);
    Rng rng(0x5E7Au);
    StateVariableFilter band(500.0f, 2.0f);
    float tone = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / SR;
        const float x = t / length;
        const float arc = std::sin(PI * std::pow(x, 0.75f));
        band.Set(350.0f + 2300.0f * arc * arc, 2.2f);
        const float env = arc * arc;
        tone += (330.0f + 700.0f * std::exp(-t / 0.12f)) / SR;
        b[i] = env * (band.BandPass(rng.Noise()) + 0.18f * Sine(tone));
    }
    return FinishEffect(SoundBank::RETURN, std::move(b), ACTION_LOUDNESS_DB, 0.005f, 0.03f);
}

// One mechanical contact: filtered noise for the strike, two damped metal
// partials, and a short low knock for the body of the part.
void AddClick(Buffer& b, float start, uint32_t seed, float bandHz, float pingHz, float pingDecay,
              float bodyHz, float gain) {
    Rng rng(seed);
    StateVariableFilter band(bandHz, 1.3f);
    const int at = Samples(start);
    const int n = Samples(0.09f);
    float body = 0.0f;
    for (int i = 0; i < n && at + i < static_cast<int>(b.size()); ++i) {
        const float t = static_cast<float>(i) / SR;
        const float strike = band.BandPass(rng.Noise()) * std::exp(-t / 0.003f);
        const float ping = (Sine(pingHz * t) + 0.45f * Sine(pingHz * 1.59f * t)) * std::exp(-t / pingDecay) *
                           Rise(t, 0.0005f);
        body += (bodyHz * (1.0f + 0.4f * std::exp(-t / 0.01f))) / SR;
        const float knock = Sine(body) * std::exp(-t / 0.025f) * Rise(t, 0.001f);
        b[at + i] += gain * (1.4f * strike + 0.35f * ping + 0.55f * knock);
    }
}

// A weapon seats in its socket and cocks: a light click, then a heavier clack.
platform::SoundClip MakeStart() {
    Buffer b(Samples(0.25f), 0.0f);
    AddClick(b, 0.0f, 0x57A1u, 3200.0f, 2900.0f, 0.010f, 240.0f, 0.6f);
    AddClick(b, 0.105f, 0x57A2u, 1700.0f, 1450.0f, 0.028f, 125.0f, 1.0f);
    // Soften the top end so the metal reads as a click, not a scrape.
    OnePoleLowPass soften(6500.0f);
    for (float& s : b) s = soften.Process(s);
    return FinishEffect(SoundBank::START, std::move(b), ACTION_LOUDNESS_DB, 0.001f, 0.03f);
}

// The dragged weapon slides back: a soft, low, falling bloop.
platform::SoundClip MakeUnswap() {
    const float length = 0.2f;
    Buffer b(Samples(length), 0.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / SR;
        phase += (185.0f + 190.0f * std::exp(-t / 0.035f)) / SR;
        const float env = Rise(t, 0.006f) * std::exp(-t / 0.06f);
        b[i] = env * (Sine(phase) + 0.12f * Sine(2.0f * phase));
    }
    return FinishEffect(SoundBank::UNSWAP, std::move(b), ACTION_LOUDNESS_DB, 0.003f, 0.04f);
}

// Any purchase: the drawer thump and tick of a till, a two-note coin chime and
// a little jingle of loose coins.
platform::SoundClip MakeBuy() {
    const float length = 0.35f;
    Buffer b(Samples(length), 0.0f);
    Rng rng(0xB0B0u);
    StateVariableFilter band(4200.0f, 1.5f);
    for (int i = 0; i < Samples(0.06f); ++i) {
        const float t = static_cast<float>(i) / SR;
        const float tick = band.BandPass(rng.Noise()) * std::exp(-t / 0.004f);
        const float thump = Sine(120.0f * t) * std::exp(-t / 0.025f) * Rise(t, 0.001f);
        b[i] += 0.5f * tick + 0.35f * thump;
    }
    FmVoice chime{.hz = MidiHz(83),
                  .ratio = 2.0f,
                  .index = 1.8f,
                  .indexDecay = 0.03f,
                  .indexFloor = 0.4f,
                  .attack = 0.002f,
                  .decay = 0.06f,
                  .release = 0.015f};
    AddFm(b, 0.005f, 0.075f, chime, 0.55f);
    chime.hz = MidiHz(88);
    chime.decay = 0.11f;
    chime.release = 0.06f;
    AddFm(b, 0.07f, 0.28f, chime, 0.7f);
    for (int k = 0; k < 7; ++k) {
        const float at = 0.03f + 0.16f * rng.Unit();
        FmVoice coin{.hz = 2600.0f + 2000.0f * rng.Unit(),
                     .ratio = 2.76f,
                     .index = 0.8f,
                     .indexDecay = 0.01f,
                     .attack = 0.001f,
                     .decay = 0.015f,
                     .release = 0.01f};
        AddFm(b, at, 0.06f, coin, 0.1f);
    }
    b.resize(Samples(length));
    return FinishEffect(SoundBank::BUY, std::move(b), ACTION_LOUDNESS_DB, 0.001f, 0.04f);
}

// A new weapon level is revealed: a bright major arpeggio that lands on a held,
// vibrato top note over its chord, with high sparkles falling around it.
platform::SoundClip MakeMergeNew() {
    const float length = 1.2f;
    Buffer b(Samples(length), 0.0f);
    const int arpeggio[] = {72, 76, 79, 84};
    FmVoice brass{.ratio = 1.0f,
                  .index = 3.2f,
                  .indexDecay = 0.12f,
                  .indexFloor = 1.2f,
                  .attack = 0.008f,
                  .decay = 0.3f,
                  .release = 0.06f};
    for (int k = 0; k < 3; ++k) {
        brass.hz = MidiHz(static_cast<float>(arpeggio[k]));
        AddFm(b, 0.08f * static_cast<float>(k), 0.34f, brass, 0.45f);
    }
    FmVoice top = brass;
    top.hz = MidiHz(84);
    top.decay = 0.7f;
    top.release = 0.35f;
    top.vibrato = 0.18f;
    AddFm(b, 0.24f, 0.85f, top, 0.55f);
    FmVoice pad{.ratio = 1.0f,
                .index = 1.4f,
                .indexDecay = 0.3f,
                .indexFloor = 0.6f,
                .attack = 0.03f,
                .decay = 0.6f,
                .release = 0.3f};
    for (int note : {60, 64, 67, 72}) {
        pad.hz = MidiHz(static_cast<float>(note));
        AddFm(b, 0.24f, 0.8f, pad, 0.16f);
    }
    Rng rng(0x5BA6u);
    const int sparkle[] = {88, 91, 93, 96, 98, 100};
    for (int k = 0; k < 10; ++k) {
        const float at = 0.26f + 0.065f * static_cast<float>(k) + 0.02f * rng.Unit();
        // A glassy partial (2.76 times the pitch) at low depth: a sparkle, not a clang.
        FmVoice bell{.hz = MidiHz(static_cast<float>(sparkle[(k * 5 + 2) % 6])),
                     .ratio = 2.76f,
                     .index = 1.2f,
                     .indexDecay = 0.03f,
                     .attack = 0.001f,
                     .decay = 0.08f,
                     .release = 0.03f};
        AddFm(b, at, 0.22f, bell, 0.12f * (1.0f - 0.06f * static_cast<float>(k)));
    }
    b.resize(Samples(length));
    b = Reverb(b, 0.22f, 0.78f, 0.35f);
    return FinishEffect(SoundBank::MERGE_NEW, std::move(b), REWARD_LOUDNESS_DB, 0.002f, 0.12f);
}

// The level-up bonus: a two-note pickup into a swelling brass chord whose
// filter opens with the swell, crowned by a short rising sparkle.
platform::SoundClip MakeLevelUp() {
    const float length = 1.5f;
    Buffer b(Samples(length), 0.0f);
    FmVoice pickup{.ratio = 1.0f,
                   .index = 3.0f,
                   .indexDecay = 0.08f,
                   .indexFloor = 1.2f,
                   .attack = 0.006f,
                   .decay = 0.25f,
                   .release = 0.03f};
    pickup.hz = MidiHz(67);
    AddFm(b, 0.0f, 0.11f, pickup, 0.45f);
    pickup.hz = MidiHz(72);
    AddFm(b, 0.115f, 0.13f, pickup, 0.5f);

    const float chordStart = 0.24f;
    const int at = Samples(chordStart);
    const int n = static_cast<int>(b.size()) - at;
    // One swell for the whole chord; the filter opens with it.
    Buffer swell(n), opening(n);
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / SR;
        swell[i] = Rise(t, 0.35f) * (t < 0.45f ? 1.0f : std::exp(-(t - 0.45f) / 0.55f));
        opening[i] =
            (i & 15) == 0 ? 1.0f - std::exp(-2.0f * PI * (700.0f + 3800.0f * swell[i]) / SR) : opening[i - 1];
    }
    const int chord[] = {48, 60, 64, 67, 72, 76};
    for (int v = 0; v < 6; ++v) {
        const float hz = MidiHz(static_cast<float>(chord[v]));
        // Two saws a few cents apart per note give the ensemble its width.
        Saw a(0.13f * static_cast<float>(v)), c(0.57f + 0.11f * static_cast<float>(v));
        float first = 0.0f, second = 0.0f;  // two one-pole low-passes: a gentle 12 dB per octave
        const float gain = chord[v] == 48 ? 0.32f : 0.18f;
        for (int i = 0; i < n; ++i) {
            const float raw = a.Next(hz * 1.0035f) + c.Next(hz * 0.9965f);
            first += opening[i] * (raw - first);
            second += opening[i] * (first - second);
            b[at + i] += gain * swell[i] * second;
        }
    }
    FmVoice bell{.ratio = 2.76f,
                 .index = 1.2f,
                 .indexDecay = 0.03f,
                 .attack = 0.001f,
                 .decay = 0.12f,
                 .release = 0.05f};
    const int sparkle[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) {
        bell.hz = MidiHz(static_cast<float>(sparkle[k]));
        AddFm(b, 0.5f + 0.08f * static_cast<float>(k), 0.35f, bell, 0.1f);
    }
    b.resize(Samples(length));
    b = Reverb(b, 0.2f, 0.8f, 0.35f);
    return FinishEffect(SoundBank::LEVEL_UP, std::move(b), REWARD_LOUDNESS_DB, 0.002f, 0.15f);
}

// The UI click: a tiny falling blip with a breath of noise, soft enough for constant use.
platform::SoundClip MakeButton() {
    const float length = 0.05f;
    Buffer b(Samples(length), 0.0f);
    Rng rng(0xC11Cu);
    OnePoleLowPass soft(3000.0f);
    float phase = 0.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / SR;
        phase += (850.0f + 650.0f * std::exp(-t / 0.006f)) / SR;
        const float blip = Sine(phase) * std::exp(-t / 0.012f);
        const float breath = soft.Process(rng.Noise()) * std::exp(-t / 0.002f);
        b[i] = blip + 0.5f * breath;
    }
    return FinishEffect(SoundBank::BUTTON, std::move(b), FREQUENT_LOUDNESS_DB, 0.001f, 0.012f);
}

}  // namespace

static_assert(SoundEffects::COUNT == SoundBank::OTHERS_CLIPS.size() + SoundBank::BUTTON_CLIPS.size());

platform::SoundClip SoundEffects::Make(size_t index) {
    using Maker = platform::SoundClip (*)();
    static constexpr Maker MAKERS[COUNT] = {MakeGoal, MakeMerge,    MakeReturn,  MakeStart, MakeUnswap,
                                            MakeBuy,  MakeMergeNew, MakeLevelUp, MakeButton};
    return MAKERS[index]();
}

std::vector<platform::SoundClip> SoundEffects::Build() {
    std::vector<platform::SoundClip> clips;
    clips.reserve(COUNT);
    for (size_t i = 0; i < COUNT; ++i) clips.push_back(Make(i));
    return clips;
}
