/*
 * Computes the oscillators, envelope, filter and reverb one sample at a time, plus the passes that
 * finish a whole buffer. Svf and Reverb carry state from sample to sample, so each separate signal
 * needs its own instance, fed in time order. The buffer functions work in place on interleaved
 * samples and expect whole frames.
 */
#include "game/presentation/audio/Synth.h"

#include <algorithm>

namespace game::synth {
namespace {
// Correction for a jump at phase 0, nonzero only within one increment on either side. It rises
// from 0 to 1 before the wrap and from -1 to 0 after it, so Saw passes through 0 at the wrap
// instead of leaping from 1 to -1.
float Blep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}
} // namespace

float Saw(float phase, float increment) {
    return 2 * phase - 1 - Blep(phase, increment);
}

float Square(float phase, float increment, float width) {
    // Shifts the phase so that the falling edge at `width` lands on 0, where Blep can smooth it
    // too.
    float other = phase + 1 - width;
    other -= std::floor(other);
    return (phase < width ? 1.0f : -1.0f) + Blep(phase, increment) - Blep(other, increment);
}

float Adsr(float t, float gate, float attack, float decay, float sustain, float release) {
    if (t < 0) return 0;
    auto held = [&](float s) {
        if (s < attack) return s / attack;
        s -= attack;
        return sustain + (1 - sustain) * std::exp(-s / std::max(decay, 1e-4f));
    };
    if (t < gate) return held(t);
    // Release starts from the level actually reached: a gate of 0.05 s with a 0.1 s attack falls
    // from 0.5. The tail nears zero but never ends by itself.
    const float atRelease = held(gate);
    return atRelease * std::exp(-(t - gate) / std::max(release, 1e-4f));
}

void Svf::Run(float x, float hz, float q) {
    // A sweep moves the cutoff a little every sample; within half a percent the old tuning serves.
    if (std::abs(hz - hz_) > hz_ * 0.005f || q != q_) {
        // Stored only on a retune, so small steps add up against the old cutoff: tuned at 1000 Hz,
        // it retunes once the request passes 1005 Hz. The initial -1 forces the first computation.
        hz_ = hz;
        q_ = q;
        // The tangent shoots up towards half the sample rate, so the cutoff is held to at most
        // 19845 Hz.
        const float g = std::tan(std::numbers::pi_v<float> * std::clamp(hz, 10.0f, Rate * 0.45f) / Rate);
        k = 1 / std::max(q, 0.1f);
        a1 = 1 / (1 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    low = v2;
    band = v1;
    high = x - k * v1 - v2;
}

// A roomSize from 0 to 1 gives a feedback of 0.7 to 0.98; it must stay below 1 or the tail would
// not die away.
Reverb::Reverb(float roomSize, float damping) : _feedback(0.7f + 0.28f * roomSize), _damp(damping) {
    // Delay lengths in samples at 44.1 kHz, the right side a little longer for width.
    static constexpr int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int allpasses[4] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 8; ++i)
            _combs[side][i].line.assign(static_cast<std::size_t>(combs[i] + side * 23), 0);
        for (int i = 0; i < 4; ++i)
            _allpass[side][i].line.assign(static_cast<std::size_t>(allpasses[i] + side * 23), 0);
    }
}

void Reverb::Process(float in, float& left, float& right) {
    // The combs build up and are summed, hence the small input gain. At the default feedback of
    // 0.91 a steady input of 1 settles at 0.015 * 8 / 0.09, about 1.33.
    const float input = in * 0.015f;
    float out[2] = {0, 0};
    for (int side = 0; side < 2; ++side) {
        for (Comb& c : _combs[side]) {
            const float y = c.line[c.at];
            // This low pass sits inside the feedback loop, so high frequencies fade faster with
            // every round.
            c.store = y * (1 - _damp) + c.store * _damp;
            c.line[c.at] = input + c.store * _feedback;
            if (++c.at == c.line.size()) c.at = 0;
            out[side] += y;
        }
        for (AllPass& a : _allpass[side]) {
            const float buffered = a.line[a.at];
            a.line[a.at] = out[side] + buffered * 0.5f;
            out[side] = buffered - out[side];
            if (++a.at == a.line.size()) a.at = 0;
        }
    }
    left += out[0];
    right += out[1];
}

void RemoveDc(std::span<float> samples, int channels, bool loop) {
    const auto step = static_cast<std::size_t>(channels);
    // A loop warms each filter on up to its last second, with the output discarded; otherwise this
    // is 0 and the warming pass does nothing.
    const std::size_t warm = loop ? std::min(samples.size(), static_cast<std::size_t>(Rate) * step) : 0;
    for (std::size_t c = 0; c < step; ++c)
        for (int pass = 0; pass < 2; ++pass) {
            OnePole f;
            for (std::size_t i = samples.size() - warm + c; i < samples.size(); i += step)
                f.High(samples[i], 18);
            for (std::size_t i = c; i < samples.size(); i += step) samples[i] = f.High(samples[i], 18);
        }
}

float Peak(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void Normalize(std::span<float> samples, float peak) {
    const float now = Peak(samples);
    // Avoids dividing by zero and blowing up near-silence.
    if (now < 1e-6f) return;
    const float gain = peak / now;
    for (float& s : samples) s *= gain;
}

void FadeEnds(std::span<float> samples, int channels, float inSeconds, float outSeconds) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const auto fadeIn = std::min(frames, static_cast<std::size_t>(inSeconds * Rate));
    const auto fadeOut = std::min(frames, static_cast<std::size_t>(outSeconds * Rate));
    for (std::size_t f = 0; f < frames; ++f) {
        float g = 1;
        if (f < fadeIn) g = static_cast<float>(f) / static_cast<float>(fadeIn);
        // Written as a sum because the sizes are unsigned. With 1000 frames and a fade of 100,
        // frame 950 gets 0.5; a zero-length fade never reaches the division. Where both fades
        // overlap, the smaller gain wins.
        if (f + fadeOut > frames)
            g = std::min(g, static_cast<float>(frames - f) / static_cast<float>(fadeOut));
        for (int c = 0; c < channels; ++c)
            samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *= g;
    }
}

} // namespace game::synth
