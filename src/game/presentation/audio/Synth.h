#pragma once
// The small synthesizer the game's sounds are made with: oscillators, envelopes, filters, noise,
// a reverb and the mastering step. Everything works on float buffers at Synth::Rate.
//
// [SECTION] index: Noise, Oscillators, Envelopes, Filters, Reverb, Buffers
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace game::synth {

inline constexpr int Rate = 44100;
inline constexpr float TwoPi = 2 * std::numbers::pi_v<float>;

inline float MidiToHz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}
inline int Frames(float seconds) {
    return static_cast<int>(seconds * Rate);
}

// [SECTION] Noise

// White noise of its own seed: the sounds come out the same on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : _state(seed * 2654435761u + 1) {}
    // Uniform in [-1, 1).
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<std::int32_t>(_state)) / 2147483648.0f;
    }
    // Uniform in [0, 1).
    float Unit() { return Next() * 0.5f + 0.5f; }
    float Range(float a, float b) { return a + (b - a) * Unit(); }

private:
    std::uint32_t _state;
};

// [SECTION] Oscillators

// A phase accumulator in cycles.
struct Phase {
    float value = 0;
    float Advance(float hz) {
        const float p = value;
        value += hz / Rate;
        value -= std::floor(value);
        return p;
    }
};

inline float Sine(float phase) {
    return std::sin(TwoPi * phase);
}
// Band-limited saw and square (polyBLEP), so high notes do not alias into whistles.
float Saw(float phase, float increment);
float Square(float phase, float increment, float width = 0.5f);
inline float Triangle(float phase) {
    return 4 * std::abs(phase - std::floor(phase + 0.5f)) - 1;
}

// [SECTION] Envelopes

// Attack, decay to sustain, release after `gate` seconds; t in seconds since the note began.
float Adsr(float t, float gate, float attack, float decay, float sustain, float release);
// Exponential fall to 1/e every `tau` seconds after a linear attack.
inline float Pluck(float t, float attack, float tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
// From `from` to `to` with time constant `tau` (a pitch drop, a filter sweep).
inline float Glide(float t, float from, float to, float tau) {
    return to + (from - to) * std::exp(-t / tau);
}

// [SECTION] Filters

// One pole: low pass; High = input - low.
struct OnePole {
    float z = 0;
    float Low(float x, float hz) {
        const float a = 1 - std::exp(-TwoPi * hz / Rate);
        z += a * (x - z);
        return z;
    }
    float High(float x, float hz) { return x - Low(x, hz); }
};

// A state-variable filter (trapezoidal), stable under fast cutoff sweeps.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float low = 0, band = 0, high = 0;
    // The coefficients of the last cutoff and q: a steady filter computes them once.
    float hz_ = -1, q_ = -1, a1 = 0, a2 = 0, a3 = 0, k = 0;
    // q: 0.5 (soft) to 10 (ringing).
    void Run(float x, float hz, float q);
    float Low(float x, float hz, float q) {
        Run(x, hz, q);
        return low;
    }
    float Band(float x, float hz, float q) {
        Run(x, hz, q);
        return band;
    }
    float High(float x, float hz, float q) {
        Run(x, hz, q);
        return high;
    }
};

// [SECTION] Reverb

// A small stereo room: eight combs and four all-passes a side, after the classic Schroeder layout.
class Reverb {
public:
    Reverb(float roomSize = 0.75f, float damping = 0.35f);
    // Adds the room's answer to `in` into left and right.
    void Process(float in, float& left, float& right);

private:
    struct Comb {
        std::vector<float> line;
        std::size_t at = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        std::size_t at = 0;
    };
    Comb _combs[2][8];
    AllPass _allpass[2][4];
    float _feedback, _damp;
};

// [SECTION] Buffers

// Removes the DC offset and rumble below ~20 Hz (two passes of a one-pole high pass). A loop's
// filters first hear its end, so the start joins it without a step.
void RemoveDc(std::span<float> samples, int channels, bool loop = false);
// Soft saturation that keeps quiet parts linear.
inline float SoftClip(float x) {
    return std::tanh(x);
}
// Scales to the given peak (linear); silence stays silent.
void Normalize(std::span<float> samples, float peak);
// Short fades at both ends so a clip never starts or stops with a click.
void FadeEnds(std::span<float> samples, int channels, float inSeconds, float outSeconds);
float Peak(std::span<const float> samples);

} // namespace game::synth
