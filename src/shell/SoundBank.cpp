#include "shell/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

#include "platform/Log.h"

namespace {

using Buffer = std::vector<float>;

constexpr float SR = static_cast<float>(platform::SAMPLE_RATE);
constexpr float PI = std::numbers::pi_v<float>;

// ---------------------------------------------------------------------------
// Building blocks

// sin(2*pi*cycles) for any phase below a few million cycles, from a short odd
// polynomial. It is good to about 1e-6, well under what 16-bit samples hold,
// and has no branches or tables, so loops over blocks of samples vectorise.
inline float Sine(float cycles) {
    // Adding and taking away 1.5 * 2^23 rounds to the nearest whole cycle.
    constexpr float ROUND = 12582912.0f;
    const float r = cycles - ((cycles + ROUND) - ROUND);  // [-0.5, 0.5]
    // Fold onto [0, 0.25], where the series converges fast, and put the sign back after.
    const float a = std::fabs(r);
    const float x = 2.0f * PI * std::min(a, 0.5f - a);
    const float x2 = x * x;
    const float y =
        x * (1.0f + x2 * (-1.0f / 6.0f +
                          x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f +
                                                                              x2 * (-1.0f / 39916800.0f))))));
    return std::copysign(y, r);
}

// Our own generator, so noise is the same on every machine and library.
class Rng {
  public:
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    float Noise() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Uniform in [0, 1).
    float Unit() { return 0.5f * (Noise() + 1.0f); }

  private:
    uint32_t state;
};

int Samples(float seconds) {
    return static_cast<int>(std::lround(seconds * SR));
}
float MidiHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}
float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// Raised-cosine rise from 0 to 1 over `time` seconds: no corner for the ear to hear as a click.
float Rise(float t, float time) {
    if (t >= time) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    const float half = Sine(0.25f * t / time);  // 0.5 - 0.5 cos(pi x) is sin^2(pi x / 2)
    return half * half;
}

// Per-sample factor of an exponential decay with time constant `tau` seconds.
float DecayStep(float tau) {
    return std::exp(-1.0f / (tau * SR));
}

class OnePoleLowPass {
  public:
    explicit OnePoleLowPass(float hz) { SetCutoff(hz); }
    void SetCutoff(float hz) { a = 1.0f - std::exp(-2.0f * PI * hz / SR); }
    float Process(float x) {
        y += a * (x - y);
        return y;
    }

  private:
    float a = 1.0f;
    float y = 0.0f;
};

class OnePoleHighPass {
  public:
    explicit OnePoleHighPass(float hz) : low(hz) {}
    float Process(float x) { return x - low.Process(x); }

  private:
    OnePoleLowPass low;
};

// Trapezoidal state-variable filter: stays stable while its cutoff sweeps.
class StateVariableFilter {
  public:
    StateVariableFilter(float hz, float q) { Set(hz, q); }
    void Set(float hz, float q) {
        const float g = std::tan(PI * std::min(hz, 0.45f * SR) / SR);
        k = 1.0f / q;
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float BandPass(float x) {
        const float v3 = x - ic2;
        const float v1 = a1 * ic1 + a2 * v3;
        const float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        return v1;
    }

  private:
    float k = 1.0f, a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
    float ic1 = 0.0f, ic2 = 0.0f;
};

// Naive saws alias badly at these pitches; the polyBLEP correction rounds off
// the reset so brass stays smooth instead of fizzy.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

class Saw {
  public:
    explicit Saw(float startPhase) : phase(startPhase) {}
    float Next(float hz) {
        const float dt = hz / SR;
        const float v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        phase += dt;
        if (phase >= 1.0f) phase -= 1.0f;
        return v;
    }

  private:
    float phase;
};

// One two-operator FM voice. With ratio 1 and a small index it is a soft
// electric piano or bass; with a falling index a pluck; with a high ratio a bell.
struct FmVoice {
    float hz = 440.0f;
    float ratio = 1.0f;       // modulator frequency over carrier frequency
    float index = 0.0f;       // modulation depth at the onset
    float indexDecay = 1.0f;  // seconds
    float indexFloor = 0.0f;  // depth the onset settles to
    float attack = 0.003f;    // seconds
    float decay = 1.0f;       // amplitude time constant, seconds
    float release = 0.01f;    // fade at the end of the note, seconds
    float glide = 0.0f;       // semitones the pitch starts away from hz
    float glideTime = 0.02f;  // seconds
    float vibrato = 0.0f;     // depth in semitones, eased in over the first quarter second
};

// Renders a voice of `length` seconds (release included) into `out` at `start` seconds.
void AddFm(Buffer& out, float start, float length, const FmVoice& v, float gain) {
    const int at = Samples(start);
    const int n = Samples(length);
    if (out.size() < static_cast<size_t>(at + n)) out.resize(at + n, 0.0f);
    const int attackSamples = Samples(v.attack);
    const int releaseSamples = std::max(1, Samples(v.release));
    // The voice is worked in blocks: within one, phases advance linearly and the
    // decays are a fixed table of powers, so the whole block is one loop the
    // compiler vectorises. Glide and vibrato move slowly, so the pitch is set
    // once per block (1.5 ms).
    constexpr int BLOCK = 64;
    float ramp[BLOCK], ampPowers[BLOCK], indexPowers[BLOCK], block[BLOCK];
    const float ampStep = DecayStep(v.decay), indexStep = DecayStep(v.indexDecay);
    ampPowers[0] = indexPowers[0] = 1.0f;
    for (int k = 0; k < BLOCK; ++k) {
        ramp[k] = static_cast<float>(k);
        if (k > 0) {
            ampPowers[k] = ampPowers[k - 1] * ampStep;
            indexPowers[k] = indexPowers[k - 1] * indexStep;
        }
    }
    const float ampBlockStep = ampPowers[BLOCK - 1] * ampStep;
    const float indexBlockStep = indexPowers[BLOCK - 1] * indexStep;
    // Vibrato is a fraction of a semitone, where the linear form of 2^(x/12) is close enough.
    const float vibratoDepth = 0.0578f * v.vibrato;
    const float blockTime = static_cast<float>(BLOCK) / SR;
    float amp = gain, index = v.index - v.indexFloor;
    float carrier = 0.0f, modulator = 0.0f;
    for (int base = 0; base < n; base += BLOCK) {
        const int count = std::min(BLOCK, n - base);
        const float time = static_cast<float>(base) / SR;
        float step = v.hz / SR;
        if (v.glide != 0.0f) step *= std::exp2(v.glide * std::exp(-time / v.glideTime) / 12.0f);
        if (v.vibrato != 0.0f) {
            const float depth = vibratoDepth * std::min(1.0f, time / 0.25f);
            step *= 1.0f + depth * Sine(5.2f * blockTime * static_cast<float>(base / BLOCK));
        }
        const float modulatorStep = step * v.ratio;
        for (int k = 0; k < count; ++k) {
            // Depth is in radians, as FM indices are usually given; phases are in cycles.
            const float depth = (index * indexPowers[k] + v.indexFloor) * (0.5f / PI);
            block[k] = amp * ampPowers[k] *
                       Sine(carrier + ramp[k] * step + depth * Sine(modulator + ramp[k] * modulatorStep));
        }
        if (base < attackSamples) {
            for (int k = 0; k < count; ++k) {
                block[k] *= Rise(static_cast<float>(base + k), static_cast<float>(attackSamples));
            }
        }
        if (base + count > n - releaseSamples) {
            for (int k = 0; k < count; ++k) {
                block[k] *= Rise(static_cast<float>(n - base - k), static_cast<float>(releaseSamples));
            }
        }
        float* dst = out.data() + at + base;
        for (int k = 0; k < count; ++k) dst[k] += block[k];
        carrier += step * static_cast<float>(BLOCK);
        modulator += modulatorStep * static_cast<float>(BLOCK);
        carrier -= static_cast<float>(static_cast<int>(carrier));
        modulator -= static_cast<float>(static_cast<int>(modulator));
        amp *= ampBlockStep;
        index *= indexBlockStep;
    }
}

// A small comb-and-allpass room, so bells and fanfares bloom instead of stopping dead.
Buffer Reverb(const Buffer& in, float wet, float roomSize, float damping) {
    static constexpr int COMBS[] = {1116, 1188, 1277, 1356};
    static constexpr int ALLPASSES[] = {556, 441};
    Buffer rev(in.size(), 0.0f);
    for (int delay : COMBS) {
        Buffer line(delay, 0.0f);
        float low = 0.0f;
        int pos = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const float y = line[pos];
            low = y + damping * (low - y);
            line[pos] = in[i] + roomSize * low;
            rev[i] += 0.25f * y;
            if (++pos == delay) pos = 0;
        }
    }
    for (int delay : ALLPASSES) {
        Buffer line(delay, 0.0f);
        int pos = 0;
        for (float& s : rev) {
            const float delayed = line[pos];
            line[pos] = s + 0.5f * delayed;
            s = delayed - 0.5f * line[pos];
            if (++pos == delay) pos = 0;
        }
    }
    Buffer out(in);
    for (size_t i = 0; i < out.size(); ++i) out[i] += wet * rev[i];
    return out;
}

std::vector<int16_t> ToPcm(const Buffer& b, float gain) {
    std::vector<int16_t> pcm(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        const float v = std::clamp(b[i] * gain * 32767.0f, -32767.0f, 32767.0f);
        pcm[i] = static_cast<int16_t>(static_cast<int>(v + std::copysign(0.5f, v)));
    }
    return pcm;
}

float Peak(const Buffer& b) {
    float peak = 0.0f;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    return peak;
}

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
constexpr float MUSIC_PEAK_DB = -12.0f;

// ---------------------------------------------------------------------------
// Effects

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

// ---------------------------------------------------------------------------
// Music
//
// Both tracks share one tune over one eight-bar progression played twice; the
// boost track plays it faster, a fourth higher, with a busier groove. Every
// note is mixed into a circular buffer, so tails that run past the last bar
// land at the start and the loop has no seam.

constexpr int BARS = 16;
constexpr int PROGRESSION_BARS = 8;
constexpr int STEPS_PER_BAR = 16;  // sixteenth notes

struct Chord {
    int bass;
    int voicing[4];
};

// Cmaj7, Am7, Fmaj7, G7, Cmaj7, Em7, Fmaj7, G7
constexpr Chord PROGRESSION[PROGRESSION_BARS] = {
    {48, {55, 59, 60, 64}}, {45, {55, 57, 60, 64}}, {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 65}},
    {48, {55, 59, 60, 64}}, {40, {55, 59, 62, 64}}, {41, {53, 57, 60, 64}}, {43, {55, 59, 62, 65}},
};

struct MelodyNote {
    int bar;     // 0-based
    int start;   // eighth notes into the bar
    int length;  // eighth notes
    int midi;
};

// clang-format off
constexpr MelodyNote MELODY[] = {
    // A: a question...
    {0, 0, 2, 76}, {0, 2, 1, 79}, {0, 3, 1, 76}, {0, 4, 2, 74}, {0, 6, 2, 72},
    {1, 0, 1, 76}, {1, 1, 1, 74}, {1, 2, 2, 72}, {1, 4, 3, 69},
    {2, 0, 1, 69}, {2, 1, 1, 72}, {2, 2, 2, 77}, {2, 4, 2, 76}, {2, 6, 2, 72},
    {3, 0, 3, 74}, {3, 3, 1, 71}, {3, 4, 1, 74}, {3, 5, 3, 79},
    // ...and its answer
    {4, 0, 2, 76}, {4, 2, 1, 79}, {4, 3, 1, 76}, {4, 4, 2, 74}, {4, 6, 2, 72},
    {5, 0, 2, 79}, {5, 2, 1, 76}, {5, 3, 1, 74}, {5, 4, 4, 71},
    {6, 0, 1, 69}, {6, 1, 1, 72}, {6, 2, 1, 77}, {6, 3, 3, 81}, {6, 6, 2, 79},
    {7, 0, 2, 74}, {7, 2, 1, 71}, {7, 3, 1, 74}, {7, 4, 4, 67},
    // B: climbs higher, then walks back to the top of the loop
    {8, 0, 1, 79}, {8, 1, 1, 81}, {8, 2, 1, 79}, {8, 3, 1, 76}, {8, 4, 2, 72}, {8, 6, 2, 76},
    {9, 0, 3, 81}, {9, 3, 1, 79}, {9, 4, 4, 76},
    {10, 0, 1, 77}, {10, 1, 1, 76}, {10, 2, 2, 72}, {10, 4, 2, 69}, {10, 6, 2, 72},
    {11, 0, 4, 74}, {11, 6, 1, 71}, {11, 7, 1, 74},
    {12, 0, 2, 76}, {12, 2, 2, 79}, {12, 4, 3, 84}, {12, 7, 1, 83},
    {13, 0, 1, 81}, {13, 1, 1, 79}, {13, 2, 2, 76}, {13, 4, 2, 74}, {13, 6, 2, 71},
    {14, 0, 1, 72}, {14, 1, 1, 77}, {14, 2, 2, 81}, {14, 4, 1, 79}, {14, 5, 1, 77}, {14, 6, 2, 76},
    {15, 0, 3, 74}, {15, 4, 1, 67}, {15, 5, 1, 71}, {15, 6, 2, 74},
};
// clang-format on

struct Style {
    const char* name;
    int bpm;
    int transpose;     // semitones, the whole track
    float brightness;  // 0..1: how hard the FM voices are driven
    bool drive;        // four-on-the-floor, eighth-note bass, sixteenth hats and an arpeggio
};

enum class Instrument { Keys, Bass, Lead, Arp, Kick, Snare, Hat, OpenHat };

class Track {
  public:
    explicit Track(const Style& style)
        : style(style),
          step(platform::SAMPLE_RATE * 15 / style.bpm),
          length(step * STEPS_PER_BAR * BARS),
          band(length / 2, 0.0f),
          mix(length, 0.0f) {}
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    platform::SoundClip Render() {
        // The band repeats with the progression, so it is rendered (circularly)
        // for eight bars and laid down twice; only the tune runs the whole loop.
        for (int bar = 0; bar < PROGRESSION_BARS; ++bar) {
            const Chord& chord = PROGRESSION[bar];
            Drums(bar);
            Bass(bar, chord);
            Keys(bar, chord);
            if (style.drive) Arpeggio(bar, chord);
        }
        for (const MelodyNote& note : MELODY) {
            Play(mix, Instrument::Lead, note.bar, note.start * 2, note.length * 2, note.midi, 0.42f);
        }
        // A dotted-eighth echo on the tune fills the gaps between phrases.
        Echo(mix, 3 * step, 0.35f, 0.35f);
        const int half = static_cast<int>(band.size());
        for (int i = 0; i < half; ++i) {
            mix[i] += band[i];
            mix[half + i] += band[i];
        }
        const float peak = Peak(mix);
        return {style.name, ToPcm(mix, peak > 0.0f ? DbToGain(MUSIC_PEAK_DB) / peak : 0.0f)};
    }

  private:
    void Drums(int bar) {
        const bool fill = bar == PROGRESSION_BARS - 1;
        if (style.drive) {
            for (int s = 0; s < STEPS_PER_BAR; s += 4) Play(band, Instrument::Kick, bar, s, 0, 0, 0.6f);
            for (int s = 0; s < STEPS_PER_BAR; ++s) {
                const float accent = s % 4 == 2 ? 0.75f : s % 2 == 0 ? 0.45f : 0.3f;
                if (s == 14 && bar % 2 == 1) {
                    Play(band, Instrument::OpenHat, bar, s, 0, 0, 0.6f);
                } else {
                    Play(band, Instrument::Hat, bar, s, 0, s % 4, accent);
                }
            }
        } else {
            Play(band, Instrument::Kick, bar, 0, 0, 0, 0.6f);
            Play(band, Instrument::Kick, bar, 8, 0, 0, 0.5f);
            if (bar % 2 == 1) Play(band, Instrument::Kick, bar, 10, 0, 0, 0.35f);
            for (int s = 0; s < STEPS_PER_BAR; s += 2) {
                Play(band, Instrument::Hat, bar, s, 0, (s / 2) % 4, s % 4 == 2 ? 0.6f : 0.35f);
            }
        }
        Play(band, Instrument::Snare, bar, 4, 0, 0, 0.4f);
        Play(band, Instrument::Snare, bar, 12, 0, 0, 0.45f);
        if (fill) {
            Play(band, Instrument::Snare, bar, 14, 0, 0, 0.25f);
            Play(band, Instrument::Snare, bar, 15, 0, 0, 0.32f);
        }
    }

    void Bass(int bar, const Chord& chord) {
        const int root = chord.bass;
        if (style.drive) {
            for (int k = 0; k < 8; ++k) {
                Play(band, Instrument::Bass, bar, 2 * k, 2, k % 2 ? root + 12 : root, k % 2 ? 0.4f : 0.55f);
            }
            return;
        }
        struct Hit {
            int step, length, offset;
            float gain;
        };
        static constexpr Hit PATTERN[] = {
            {0, 3, 0, 0.6f}, {6, 2, 0, 0.45f}, {8, 4, 7, 0.52f}, {12, 2, 12, 0.4f}, {14, 2, 7, 0.4f}};
        for (const Hit& hit : PATTERN) {
            Play(band, Instrument::Bass, bar, hit.step, hit.length, root + hit.offset, hit.gain);
        }
    }

    void Keys(int bar, const Chord& chord) {
        struct Hit {
            int step, length;
            float gain;
        };
        static constexpr Hit RELAXED[] = {{0, 5, 0.2f}, {6, 4, 0.15f}, {12, 4, 0.16f}};
        static constexpr Hit OFFBEATS[] = {{2, 2, 0.16f}, {6, 2, 0.14f}, {10, 2, 0.16f}, {14, 2, 0.14f}};
        const auto play = [&](const auto& hits) {
            for (const Hit& hit : hits) Mix(band, Stab(chord, hit.length), bar, hit.step, hit.gain);
        };
        if (style.drive) {
            play(OFFBEATS);
        } else {
            play(RELAXED);
        }
    }

    void Arpeggio(int bar, const Chord& chord) {
        static constexpr int ORDER[] = {0, 1, 2, 3, 2, 1, 3, 2};
        for (int s = 0; s < STEPS_PER_BAR; ++s) {
            Play(band, Instrument::Arp, bar, s, 1, chord.voicing[ORDER[s % 8]] + 12,
                 s % 4 == 0 ? 0.16f : 0.11f);
        }
    }

    // Mixes one note into `bus`; its tail wraps round to the start of the bus.
    void Play(Buffer& bus, Instrument instrument, int bar, int startStep, int lengthSteps, int midi,
              float gain) {
        const bool pitched = instrument <= Instrument::Arp;
        Mix(bus, Note(instrument, pitched ? midi + style.transpose : midi, lengthSteps), bar, startStep,
            gain);
    }

    void Mix(Buffer& bus, const Buffer& sound, int bar, int startStep, float gain) const {
        const int busLength = static_cast<int>(bus.size());
        const int pos = (bar * STEPS_PER_BAR + startStep) * step % busLength;
        const int size = static_cast<int>(sound.size());
        const int beforeEnd = std::min(size, busLength - pos);
        for (int i = 0; i < beforeEnd; ++i) bus[pos + i] += gain * sound[i];
        for (int i = beforeEnd, j = 0; i < size; ++i) {
            bus[j] += gain * sound[i];
            if (++j == busLength) j = 0;
        }
    }

    // A whole chord of keys, summed once and reused wherever the chord comes back.
    const Buffer& Stab(const Chord& chord, int lengthSteps) {
        const auto key = std::make_tuple(chord.voicing[0], chord.voicing[1], chord.voicing[2],
                                         chord.voicing[3], lengthSteps);
        auto found = stabs.find(key);
        if (found != stabs.end()) return found->second;
        Buffer sum;
        for (int midi : chord.voicing) {
            const Buffer& note = Note(Instrument::Keys, midi + style.transpose, lengthSteps);
            if (sum.size() < note.size()) sum.resize(note.size(), 0.0f);
            for (size_t i = 0; i < note.size(); ++i) sum[i] += note[i];
        }
        return stabs.emplace(key, std::move(sum)).first->second;
    }

    // Notes repeat all through the loop, so each distinct one is rendered once.
    const Buffer& Note(Instrument instrument, int midi, int lengthSteps) {
        const auto key = std::make_tuple(instrument, midi, lengthSteps);
        auto found = cache.find(key);
        if (found != cache.end()) return found->second;
        return cache.emplace(key, RenderNote(instrument, midi, lengthSteps)).first->second;
    }

    Buffer RenderNote(Instrument instrument, int midi, int lengthSteps) const {
        const float held = static_cast<float>(lengthSteps * step) / SR;
        const float hz = MidiHz(static_cast<float>(midi));
        const float bright = style.brightness;
        Buffer b;
        switch (instrument) {
            case Instrument::Keys:
                AddFm(b, 0.0f, held + 0.12f,
                      {.hz = hz,
                       .ratio = 1.0f,
                       .index = 1.8f + 1.2f * bright,
                       .indexDecay = 0.25f,
                       .indexFloor = 0.35f + 0.25f * bright,
                       .attack = 0.004f,
                       .decay = 1.1f,
                       .release = 0.12f},
                      1.0f);
                break;
            case Instrument::Bass:
                AddFm(b, 0.0f, held + 0.04f,
                      {.hz = hz,
                       .ratio = 1.0f,
                       .index = 1.6f + 0.6f * bright,
                       .indexDecay = 0.06f,
                       .indexFloor = 0.8f,
                       .attack = 0.005f,
                       .decay = 0.5f,
                       .release = 0.05f},
                      1.0f);
                break;
            case Instrument::Lead:
                AddFm(b, 0.0f, held + 0.08f,
                      {.hz = hz,
                       .ratio = 1.0f,
                       .index = 1.8f + 0.8f * bright,
                       .indexDecay = 0.1f,
                       .indexFloor = 0.6f + 0.3f * bright,
                       .attack = 0.01f,
                       .decay = 0.9f,
                       .release = 0.08f,
                       .vibrato = 0.12f},
                      1.0f);
                break;
            case Instrument::Arp:
                AddFm(b, 0.0f, held + 0.06f,
                      {.hz = hz,
                       .ratio = 2.0f,
                       .index = 2.0f,
                       .indexDecay = 0.03f,
                       .indexFloor = 0.4f,
                       .attack = 0.002f,
                       .decay = 0.09f,
                       .release = 0.04f},
                      1.0f);
                break;
            case Instrument::Kick:
                b = Kick();
                break;
            case Instrument::Snare:
                b = Snare();
                break;
            case Instrument::Hat:
                b = Hat(0x4A70u + static_cast<uint32_t>(midi), 0.014f + 0.004f * (1.0f - bright), 0.07f);
                break;
            case Instrument::OpenHat:
                b = Hat(0x0BE7u, 0.09f, 0.25f);
                break;
        }
        return b;
    }

    static Buffer Kick() {
        Buffer b(Samples(0.3f), 0.0f);
        float phase = 0.0f;
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / SR;
            phase += (48.0f + 90.0f * std::exp(-t / 0.03f)) / SR;
            b[i] = Sine(phase) * Rise(t, 0.0015f) * std::exp(-t / 0.11f);
        }
        FadeTail(b, 0.08f);
        return b;
    }

    static Buffer Snare() {
        Buffer b(Samples(0.2f), 0.0f);
        Rng rng(0x5A4Eu);
        StateVariableFilter band(1900.0f, 0.8f);
        OnePoleLowPass soft(7000.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / SR;
            const float noise = soft.Process(band.BandPass(rng.Noise())) * std::exp(-t / 0.05f);
            const float tone = Sine(185.0f * t) * std::exp(-t / 0.035f);
            b[i] = Rise(t, 0.001f) * (1.2f * noise + 0.5f * tone);
        }
        FadeTail(b, 0.06f);
        return b;
    }

    static Buffer Hat(uint32_t seed, float decay, float length) {
        Buffer b(Samples(length), 0.0f);
        Rng rng(seed);
        OnePoleHighPass high(6500.0f);
        OnePoleHighPass higher(6500.0f);
        OnePoleLowPass soft(13000.0f);
        for (size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / SR;
            b[i] = soft.Process(higher.Process(high.Process(rng.Noise()))) * Rise(t, 0.0008f) *
                   std::exp(-t / decay);
        }
        FadeTail(b, length * 0.3f);
        return b;
    }

    static void FadeTail(Buffer& b, float seconds) {
        const int n = std::min<int>(Samples(seconds), static_cast<int>(b.size()));
        const int size = static_cast<int>(b.size());
        for (int i = 0; i < n; ++i) b[size - 1 - i] *= Rise(static_cast<float>(i), static_cast<float>(n));
    }

    // A feedback echo on a circular bus, worked in place with only the delay
    // line as extra memory. Each repeat is darkened by a two-point average (no
    // serial filter state, so the loop stays fast). The line is filled from a
    // dozen repeats before the end of the loop, so the repeats that belong to
    // the end of the loop are in place at the start (what is left out has faded
    // by feedback^12, far below one sample step).
    static void Echo(Buffer& bus, int delay, float feedback, float wet) {
        const int size = static_cast<int>(bus.size());
        const int warmUp = std::min(size, 12 * delay);
        Buffer line(delay, 0.0f);
        int pos = 0;
        float previousDry = bus[size - warmUp], previousEcho = 0.0f;
        const auto feed = [&](float dry, float echo) {
            line[pos] = 0.5f * (dry + previousDry) + 0.5f * feedback * (echo + previousEcho);
            previousDry = dry;
            previousEcho = echo;
            if (++pos == delay) pos = 0;
        };
        for (int i = size - warmUp; i < size; ++i) feed(bus[i], line[pos]);
        for (int i = 0; i < size; ++i) {
            const float echo = line[pos];
            const float dry = bus[i];
            bus[i] = dry + wet * echo;
            feed(dry, echo);
        }
    }

    const Style& style;
    const int step;    // samples per sixteenth note
    const int length;  // samples in the whole loop
    Buffer band;       // drums, bass, keys and arpeggio: one pass of the progression
    Buffer mix;        // the tune over the whole loop, then everything
    std::map<std::tuple<Instrument, int, int>, Buffer> cache;
    std::map<std::tuple<int, int, int, int, int>, Buffer> stabs;
};

// 100 and 140 beats per minute both give a whole number of samples per
// sixteenth, so every bar (and the loop) is an exact number of samples.
constexpr Style MAIN_STYLE{SoundBank::MUSIC_MAIN, 100, 0, 0.0f, false};
constexpr Style SPEEDX2_STYLE{SoundBank::MUSIC_SPEEDX2, 140, 5, 1.0f, true};
static_assert(platform::SAMPLE_RATE * 15 % MAIN_STYLE.bpm == 0);
static_assert(platform::SAMPLE_RATE * 15 % SPEEDX2_STYLE.bpm == 0);

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<platform::SoundClip> SoundBank::BuildEffects() {
    std::vector<platform::SoundClip> clips;
    clips.reserve(OTHERS_CLIPS.size() + BUTTON_CLIPS.size());
    clips.push_back(MakeGoal());
    clips.push_back(MakeMerge());
    clips.push_back(MakeReturn());
    clips.push_back(MakeStart());
    clips.push_back(MakeUnswap());
    clips.push_back(MakeBuy());
    clips.push_back(MakeMergeNew());
    clips.push_back(MakeLevelUp());
    clips.push_back(MakeButton());
    return clips;
}

std::vector<platform::SoundClip> SoundBank::BuildMusic() {
    std::vector<platform::SoundClip> clips;
    clips.push_back(Track(MAIN_STYLE).Render());
    clips.push_back(Track(SPEEDX2_STYLE).Render());
    return clips;
}

std::vector<platform::SoundClip> SoundBank::BuildAll() {
    std::vector<platform::SoundClip> clips = BuildEffects();
    for (platform::SoundClip& clip : BuildMusic()) clips.push_back(std::move(clip));
    return clips;
}

bool SoundBank::WriteWav(const platform::SoundClip& clip, const std::string& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * sizeof(int16_t));
    std::string wav = "RIFF";
    wav.reserve(44 + dataBytes);
    PutLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLe(wav, 16, 4);  // size of the format chunk
    PutLe(wav, 1, 2);   // PCM
    PutLe(wav, 1, 2);   // mono
    PutLe(wav, platform::SAMPLE_RATE, 4);
    PutLe(wav, platform::SAMPLE_RATE * 2, 4);  // bytes per second
    PutLe(wav, 2, 2);                          // bytes per frame
    PutLe(wav, 16, 2);                         // bits per sample
    wav += "data";
    PutLe(wav, dataBytes, 4);
    for (int16_t s : clip.samples) PutLe(wav, static_cast<uint16_t>(s), 2);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
    out.close();
    if (!out) {
        platform::Log::Warn("cannot write sound file {}", path);
        return false;
    }
    return true;
}
