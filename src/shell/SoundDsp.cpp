/*
 * Does the heavy rendering: notes are mixed into a float buffer, a room may be added, and the
 * result becomes 16-bit samples. Levels are not limited until ToPcm, so a mix may pass 1.0 before
 * then, and its caller can use Peak to choose the gain. Phases and delay lines start afresh on
 * each call.
 */
#include "shell/SoundDsp.h"

namespace dsp {

void AddFm(Buffer& out, float start, float length, const FmVoice& v, float gain) {
    const int at = Samples(start);
    const int n = Samples(length);
    // Grows the buffer with silence when the note runs past its end. `start` must not be negative,
    // as it becomes an offset into the data.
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
    // Only the part above the floor decays. Index 2.6 with floor 0.7 starts as 1.9, so the depth
    // falls from 2.6 towards 0.7.
    float amp = gain, index = v.index - v.indexFloor;
    float carrier = 0.0f, modulator = 0.0f;
    for (int base = 0; base < n; base += BLOCK) {
        const int count = std::min(BLOCK, n - base);
        const float time = static_cast<float>(base) / SR;
        float step = v.hz / SR;
        // A glide of -0.6 starts at 2^(-0.05), about 0.966 of the pitch, and closes in on `hz` as
        // the exponential dies away.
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
                // Rise needs only the ratio of its arguments, so both are in samples here.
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
        // Dropping whole cycles leaves the sine unchanged and keeps the float phase precise
        // through long notes.
        carrier -= static_cast<float>(static_cast<int>(carrier));
        modulator -= static_cast<float>(static_cast<int>(modulator));
        amp *= ampBlockStep;
        index *= indexBlockStep;
    }
}

// Four damped combs run side by side and are averaged, then two allpasses in series blur their
// echoes. The output is as long as the input, so a tail needs silence at the end of `in`. Keep
// `roomSize` below 1 or the echoes do not die away.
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
            // With damping 0.35 and roomSize 0.8, an impulse of 1 first returns as 1, then as 0.8
            // * 0.65 = 0.52.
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
            // An impulse of 1 leaves as -0.5 at once and 0.75 one delay later, then halves on each
            // pass.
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
        // The cast cuts towards zero, so half a step is added away from zero first: -2.7 becomes
        // -3.2, then -3.
        pcm[i] = static_cast<int16_t>(static_cast<int>(v + std::copysign(0.5f, v)));
    }
    return pcm;
}

// Gives 0 for an empty or silent buffer, so test the result before dividing by it.
float Peak(const Buffer& b) {
    float peak = 0.0f;
    for (float s : b) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace dsp
