#include "shell/SoundMusic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "shell/SoundBank.h"
#include "shell/SoundDsp.h"

using namespace dsp;

namespace {

// The music's loudest moments stay well under every effect.
constexpr float MUSIC_PEAK_DB = -12.0f;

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
        : style(style), step(platform::SAMPLE_RATE * 15 / style.bpm), length(step * STEPS_PER_BAR * BARS) {}
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // The pieces Step makes, one a call: each part of the band bar by bar,
    // the tune bar by bar, the echo, the final mix.
    static constexpr int BAND_PARTS = 4;
    static constexpr int BAND_PIECES = PROGRESSION_BARS * BAND_PARTS;
    static constexpr int PIECES = BAND_PIECES + BARS + 2;

    // Makes the next piece of the track; true once the track is made.
    bool Step() {
        if (mix.empty() && piece == 0) {
            band.assign(length / 2, 0.0f);
            mix.assign(length, 0.0f);
        }
        if (piece < BAND_PIECES) {
            // The band repeats with the progression, so it is rendered
            // (circularly) for eight bars and laid down twice; only the tune
            // runs the whole loop.
            const int bar = piece / BAND_PARTS;
            const Chord& chord = PROGRESSION[bar];
            switch (piece % BAND_PARTS) {
                case 0:
                    Drums(bar);
                    break;
                case 1:
                    Bass(bar, chord);
                    break;
                case 2:
                    Keys(bar, chord);
                    break;
                default:
                    if (style.drive) Arpeggio(bar, chord);
                    break;
            }
        } else if (piece < BAND_PIECES + BARS) {
            const int bar = piece - BAND_PIECES;
            for (const MelodyNote& note : MELODY) {
                if (note.bar != bar) continue;
                Play(mix, Instrument::Lead, note.bar, note.start * 2, note.length * 2, note.midi, 0.42f);
            }
        } else if (piece == BAND_PIECES + BARS) {
            // A dotted-eighth echo on the tune fills the gaps between phrases.
            Echo(mix, 3 * step, 0.35f, 0.35f);
        } else if (piece == PIECES - 1) {
            const int half = static_cast<int>(band.size());
            for (int i = 0; i < half; ++i) {
                mix[i] += band[i];
                mix[half + i] += band[i];
            }
            const float peak = Peak(mix);
            clip = {style.name, ToPcm(mix, peak > 0.0f ? DbToGain(MUSIC_PEAK_DB) / peak : 0.0f)};
            mix = {};
            band = {};
            cache.clear();
            stabs.clear();
        }
        if (piece < PIECES) ++piece;
        return piece == PIECES;
    }

    platform::SoundClip Take() { return std::move(clip); }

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
    int piece = 0;
    platform::SoundClip clip;
};

// 100 and 140 beats per minute both give a whole number of samples per
// sixteenth, so every bar (and the loop) is an exact number of samples.
constexpr Style MAIN_STYLE{SoundBank::MUSIC_MAIN, 100, 0, 0.0f, false};
constexpr Style SPEEDX2_STYLE{SoundBank::MUSIC_SPEEDX2, 140, 5, 1.0f, true};
static_assert(platform::SAMPLE_RATE * 15 % MAIN_STYLE.bpm == 0);
static_assert(platform::SAMPLE_RATE * 15 % SPEEDX2_STYLE.bpm == 0);

}  // namespace

struct SoundMusic::Maker::Tracks {
    Track main{MAIN_STYLE};
    Track speedX2{SPEEDX2_STYLE};
};

SoundMusic::Maker::Maker() : tracks_(std::make_unique<Tracks>()) {}
SoundMusic::Maker::~Maker() = default;

bool SoundMusic::Maker::Step() {
    if (done_) return true;
    if (tracks_->main.Step() && tracks_->speedX2.Step()) {
        clips_.push_back(tracks_->main.Take());
        clips_.push_back(tracks_->speedX2.Take());
        tracks_.reset();
        done_ = true;
    }
    return done_;
}

std::vector<platform::SoundClip> SoundMusic::Build() {
    Maker maker;
    while (!maker.Step()) {
    }
    return maker.Take();
}
