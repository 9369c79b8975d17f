#pragma once
// The building blocks every synthesised sound is made of: a fast sine,
// repeatable noise, envelopes, filters, an anti-aliased saw, an FM voice and a
// small room. Nothing here keeps state between calls, so effects and music may
// be rendered on different threads.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/Backend.h"

namespace dsp {

using Buffer = std::vector<float>;

constexpr float SR = static_cast<float>(platform::SAMPLE_RATE);
constexpr float PI = std::numbers::pi_v<float>;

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

inline int Samples(float seconds) {
    return static_cast<int>(std::lround(seconds * SR));
}
inline float MidiHz(float midi) {
    return 440.0f * std::exp2((midi - 69.0f) / 12.0f);
}
inline float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// Raised-cosine rise from 0 to 1 over `time` seconds: no corner for the ear to hear as a click.
inline float Rise(float t, float time) {
    if (t >= time) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    const float half = Sine(0.25f * t / time);  // 0.5 - 0.5 cos(pi x) is sin^2(pi x / 2)
    return half * half;
}

// Per-sample factor of an exponential decay with time constant `tau` seconds.
inline float DecayStep(float tau) {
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
inline float PolyBlep(float t, float dt) {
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
void AddFm(Buffer& out, float start, float length, const FmVoice& v, float gain);

// A small comb-and-allpass room, so bells and fanfares bloom instead of stopping dead.
Buffer Reverb(const Buffer& in, float wet, float roomSize, float damping);

// 16-bit samples of `b` scaled by `gain`, rounded to the nearest and clipped.
std::vector<int16_t> ToPcm(const Buffer& b, float gain);

float Peak(const Buffer& b);

}  // namespace dsp
