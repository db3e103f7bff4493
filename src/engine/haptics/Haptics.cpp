/*
 * Plays a fixed table of rumble patterns on whichever backend is set, one pattern at a time. Play
 * points the shared state at a pattern and sends its first step at once; Update, run from the pump
 * stage with unscaled time, counts down and sends the later ones. Without a backend both do
 * nothing.
 */
#include "engine/haptics/Haptics.h"

#include <array>

#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"

namespace engine {
namespace {
// Short and crisp for taps, a double knock for success, a triple buzz for warnings, one long
// thud for the heavy impact.
const std::array<std::vector<HapticStep>, 7> kPatterns = {{
    {{0.0f, 0.35f, 0.012f, 0}},
    {{0.3f, 0.6f, 0.04f, 0.06f}, {0.5f, 0.9f, 0.06f, 0}},
    {{0.6f, 0.8f, 0.06f, 0.05f}, {0.6f, 0.8f, 0.06f, 0.05f}, {0.8f, 1.0f, 0.08f, 0}},
    {{0.8f, 0.6f, 0.07f, 0.05f}, {0.8f, 0.6f, 0.07f, 0.05f}, {1.0f, 0.8f, 0.12f, 0}},
    {{0.15f, 0.45f, 0.02f, 0}},
    {{0.45f, 0.6f, 0.04f, 0}},
    {{1.0f, 0.7f, 0.09f, 0}},
}};

struct State {
    std::shared_ptr<HapticsBackend> backend;
    // Views an entry of the constant table, so it stays valid without a copy.
    std::span<const HapticStep> running;
    std::size_t next = 0;
    // Seconds until step `next` is due; it goes below zero when a frame overshoots.
    float wait = 0;
};
State& S() {
    // Allocated on first use and never deleted, so it can be used during static initialisation and
    // is still there while other statics are destroyed at exit.
    static auto* s = new State;
    return *s;
}

[[maybe_unused]] const int g_hapticsSystem =
    FrameLoop::AddSystem(Stage::PumpEvents, [](float) { Haptics::Update(Time::unscaledDeltaTime); });
} // namespace

std::string_view HapticPulseName(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Selection:
        return "Selection";
    case HapticPulse::Success:
        return "Success";
    case HapticPulse::Warning:
        return "Warning";
    case HapticPulse::Failure:
        return "Failure";
    case HapticPulse::LightImpact:
        return "LightImpact";
    case HapticPulse::MediumImpact:
        return "MediumImpact";
    case HapticPulse::HeavyImpact:
        return "HeavyImpact";
    }
    return "?";
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
    // Clearing everything also drops the running pattern, so a new backend never receives the tail
    // of a pulse it was not told about.
    S() = State{};
    S().backend = std::move(backend);
}

HapticsBackend* Haptics::Backend() {
    return S().backend.get();
}

std::span<const HapticStep> Haptics::Pattern(HapticPulse pulse) {
    // The enum value is the table index, so kPatterns must keep the order of HapticPulse.
    return kPatterns[static_cast<std::size_t>(pulse)];
}

void Haptics::Play(HapticPulse pulse) {
    State& s = S();
    if (!s.backend) return;
    // A new pulse replaces the one still running; its remaining steps are dropped.
    s.running = Pattern(pulse);
    s.next = 0;
    s.wait = 0;
    s.backend->Pulse(pulse, s.running);
    // With `wait` at 0 the first step is due now, so it does not wait for the next frame.
    Update(0);
}

void Haptics::Update(float realDeltaTime) {
    State& s = S();
    if (!s.backend || s.next >= s.running.size()) return;
    s.wait -= realDeltaTime;
    while (s.next < s.running.size() && s.wait <= 0) {
        const HapticStep& step = s.running[s.next++];
        s.backend->Step(step);
        // Adding instead of assigning carries the overshoot on. For Success the first wait is 0.04
        // + 0.06 = 0.1 s; if frames bring it to -0.012, the second step's 0.06 leaves 0.048. After
        // a long frame the loop may send several steps in one call.
        s.wait += step.seconds + step.gap;
    }
}

} // namespace engine
