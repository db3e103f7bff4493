#pragma once
// Test helpers for audio rendered through the loopback device: tones as clips, and the left
// channel of the mix with its level and pitch.
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/Audio.h"

namespace audiotest {

inline std::shared_ptr<engine::AudioClip> Sine(float hz, float seconds, float amplitude = 0.5f) {
    const int rate = engine::AudioDevice::DefaultFrequency;
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) /
                                    static_cast<float>(rate));
    return engine::AudioClip::FromFloat("sine", s, 1, rate);
}

struct Mix {
    std::vector<float> left;
    float Rms() const {
        double sum = 0;
        for (float v : left) sum += static_cast<double>(v) * v;
        return left.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(left.size())));
    }
    // Crossings per second: twice the frequency of a pure tone.
    float CrossingRate() const {
        int crossings = 0;
        for (std::size_t i = 1; i < left.size(); ++i)
            if ((left[i - 1] < 0) != (left[i] < 0)) ++crossings;
        return static_cast<float>(crossings) * static_cast<float>(engine::AudioDevice::Frequency()) /
               static_cast<float>(left.size());
    }
};

// Mixes `seconds` of output a 1/60 s frame at a time, calling `frame(dt)` before each.
template <class F> Mix Render(float seconds, F&& frame) {
    Mix mix;
    const int step = engine::AudioDevice::Frequency() / 60;
    const float dt = 1.0f / 60;
    std::vector<float> buffer(static_cast<std::size_t>(step) * 2);
    for (int done = 0; done < seconds * static_cast<float>(engine::AudioDevice::Frequency()); done += step) {
        frame(dt);
        engine::AudioDevice::Render(buffer);
        engine::AudioDevice::Update(dt);
        for (std::size_t i = 0; i < buffer.size(); i += 2) mix.left.push_back(buffer[i]);
    }
    return mix;
}
inline Mix Render(float seconds) {
    return Render(seconds, [](float) {});
}

} // namespace audiotest
