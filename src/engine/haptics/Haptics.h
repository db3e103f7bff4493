#pragma once
// Haptic pulses: the seven kinds a phone's haptics offer, played on a backend. The window run uses
// the rumble of an attached game controller (nothing happens without one); tests record.
//
// [SECTION] index: HapticPulse, HapticsBackend, Haptics
//
// A pulse is a short pattern of rumble steps. Steps after the first are played from the frame
// loop's pump stage on real time, so a pattern never blocks the frame.
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// [SECTION] HapticPulse

enum class HapticPulse { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };

std::string_view HapticPulseName(HapticPulse pulse);

// One step of a pattern: motor strengths in [0, 1] for `seconds`, then `gap` seconds of rest.
struct HapticStep {
    float low = 0;
    float high = 0;
    float seconds = 0;
    float gap = 0;
};

// [SECTION] HapticsBackend

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // A pulse begins; `pattern` is its steps.
    virtual void Pulse(HapticPulse pulse, std::span<const HapticStep> pattern) = 0;
    // One step of a running pattern is due (the first comes right after Pulse).
    virtual void Step(const HapticStep&) {}
};

// Keeps every pulse and step, for tests.
class RecordingHaptics final : public HapticsBackend {
public:
    void Pulse(HapticPulse pulse, std::span<const HapticStep>) override { pulses.push_back(pulse); }
    void Step(const HapticStep& step) override { steps.push_back(step); }
    std::vector<HapticPulse> pulses;
    std::vector<HapticStep> steps;
};

// SDL2 game-controller rumble on every attached controller; opens the game-controller subsystem
// on the first pulse.
std::shared_ptr<HapticsBackend> MakeControllerRumble();

// [SECTION] Haptics

class Haptics {
public:
    // The backend pulses go to; null: pulses go nowhere.
    static void SetBackend(std::shared_ptr<HapticsBackend> backend);
    static HapticsBackend* Backend();

    static void Play(HapticPulse pulse);
    static std::span<const HapticStep> Pattern(HapticPulse pulse);
    // Plays the due steps of the running pattern (the frame loop calls it with real time).
    static void Update(float realDeltaTime);
};

} // namespace engine
