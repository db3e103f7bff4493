#include "game/presentation/audio/SfxRecipes.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "game/presentation/audio/Synth.h"

// [SECTION] index: helpers, harvester, crunches, effects, interface, table
namespace game {
namespace {
using namespace synth;

// [SECTION] helpers

std::vector<float> Mono(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(Frames(seconds)), 0.0f);
}

float T(int i) {
    return static_cast<float>(i) / Rate;
}

// A struck bar or bell by two-operator FM: `ratio` sets the colour, the index falls with the note.
void AddBell(std::vector<float>& out, float start, float hz, float gain, float tau, float ratio = 3.5f,
             float index = 2.5f) {
    Phase carrier, modulator;
    const int from = Frames(start);
    const int length = std::min(static_cast<int>(out.size()) - from, Frames(tau * 7));
    for (int i = 0; i < length; ++i) {
        const float t = T(i);
        const float env = Pluck(t, 0.002f, tau);
        const float mod = Sine(modulator.Advance(hz * ratio)) * index * std::exp(-t / (tau * 0.4f));
        carrier.Advance(hz);
        out[static_cast<std::size_t>(from + i)] += gain * env * Sine(carrier.value + mod / TwoPi);
    }
}

// A soft mallet on wood: a sine with its fourth partial, both dying fast, and a tick of noise.
void AddMarimba(std::vector<float>& out, float start, float hz, float gain, float tau = 0.25f,
                std::uint32_t seed = 3) {
    Phase p1, p4;
    Noise noise(seed);
    OnePole tick;
    const int from = Frames(start);
    const int length = std::min(static_cast<int>(out.size()) - from, Frames(tau * 6));
    for (int i = 0; i < length; ++i) {
        const float t = T(i);
        float s = Sine(p1.Advance(hz)) * Pluck(t, 0.003f, tau) +
                  0.35f * Sine(p4.Advance(hz * 3.93f)) * Pluck(t, 0.001f, tau * 0.18f);
        s += 0.3f * tick.Low(noise.Next(), 3000) * Pluck(t, 0.0005f, 0.004f);
        out[static_cast<std::size_t>(from + i)] += gain * s;
    }
}

// A body hit: a sine falling in pitch.
void AddThump(std::vector<float>& out, float start, float fromHz, float toHz, float gain, float tau,
              float drop = 0.03f) {
    Phase p;
    const int from = Frames(start);
    const int length = std::min(static_cast<int>(out.size()) - from, Frames(tau * 7));
    for (int i = 0; i < length; ++i) {
        const float t = T(i);
        out[static_cast<std::size_t>(from + i)] +=
            gain * Pluck(t, 0.002f, tau) * Sine(p.Advance(Glide(t, fromHz, toHz, drop)));
    }
}

// Band-passed noise with its own envelope: rustle, snap, swoosh.
void AddNoise(std::vector<float>& out, float start, float seconds, float gain, std::uint32_t seed,
              const std::function<float(float)>& envelope, const std::function<float(float)>& cutoff,
              float q) {
    Noise noise(seed);
    Svf f;
    const int from = Frames(start);
    const int length = std::min(static_cast<int>(out.size()) - from, Frames(seconds));
    for (int i = 0; i < length; ++i) {
        const float t = T(i);
        out[static_cast<std::size_t>(from + i)] += gain * envelope(t) * f.Band(noise.Next(), cutoff(t), q);
    }
}

// Wet room tail, mono in, stereo out.
// The dry sound leaves its last part quiet for the tail.
std::vector<float> WithRoom(const std::vector<float>& dry, float wet, float room = 0.7f) {
    Reverb reverb(room, 0.4f);
    std::vector<float> out(dry.size() * 2, 0.0f);
    for (std::size_t i = 0; i < dry.size(); ++i) {
        const float x = dry[i];
        float l = 0, r = 0;
        reverb.Process(x, l, r);
        out[i * 2] = x + wet * l;
        out[i * 2 + 1] = x + wet * r;
    }
    return out;
}

SynthesizedSound Finish(std::vector<float> samples, int channels, float peak) {
    RemoveDc(samples, channels);
    for (float& s : samples) s = SoftClip(s);
    Normalize(samples, peak);
    // A stereo sound has a room whose tail fades out at the end.
    FadeEnds(samples, channels, 0.0015f, channels == 2 ? 0.3f : 0.02f);
    return {std::move(samples), channels};
}

// [SECTION] harvester

// A diesel at idle-to-cruise: a firing pulse train, the block's low resonance, and a rumble of
// noise that beats with the firing. Every part repeats a whole number of times in the loop, so it
// loops without a seam; the source's pitch follows the harvester's speed.
SynthesizedSound EngineHum(int, float seconds) {
    const float firing = SfxRecipes::EngineBaseHz; // cycles per loop must be whole
    auto out = Mono(seconds);
    Noise noise(11);
    std::vector<float> rumble = Mono(seconds);
    for (float& r : rumble) r = noise.Next();
    // Two passes round the loop so the filter's state at the seam is the steady one.
    Svf body, rumbleFilter, clatter;
    Phase fire, half, sub;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float f = fire.Advance(firing);
            const float pulse = std::pow(std::max(0.0f, Sine(f)), 6.0f);      // sharp combustion peaks
            const float lumpy = 0.5f + 0.5f * Sine(half.Advance(firing / 2)); // uneven cylinders
            // The valve train's clatter keeps it audible on a phone's small speaker.
            const float s = body.Low(pulse * (0.7f + 0.3f * lumpy), 650, 1.2f) * 1.6f +
                            0.45f * Sine(sub.Advance(firing / 2)) +
                            0.5f * rumbleFilter.Band(rumble[i], 160, 0.9f) * (0.4f + pulse) +
                            clatter.Band(rumble[i] * pulse, 1100, 1.5f);
            if (pass == 1) out[i] = s;
        }
    // A loop: no fades at its ends, and its offset taken off exactly (a filter would leave a seam;
    // the lopsided pulses keep one through the soft clip).
    for (float& s : out) s = SoftClip(s);
    double mean = 0;
    for (float s : out) mean += s;
    mean /= static_cast<double>(out.size());
    for (float& s : out) s -= static_cast<float>(mean);
    Normalize(out, 0.7f);
    return {std::move(out), 1};
}

// The menu's harvester lands on its plinth after the send-off: a heavy thud, a metal clank and dust.
SynthesizedSound HarvesterFell(int, float seconds) {
    auto out = Mono(seconds);
    AddThump(out, 0, 110, 38, 0.9f, 0.12f, 0.04f);
    AddThump(out, 0.16f, 80, 45, 0.35f, 0.07f, 0.03f); // the little bounce
    for (float hz : {523.0f, 1187.0f, 1912.0f}) AddBell(out, 0.004f, hz, 0.08f, 0.06f, 1.41f, 1.2f);
    AddNoise(
        out, 0, 0.5f, 0.5f, 5, [](float t) { return Pluck(t, 0.01f, 0.09f); },
        [](float t) { return Glide(t, 2500, 500, 0.1f); }, 0.7f);
    return Finish(std::move(out), 1, 0.85f);
}

// [SECTION] crunches

struct CrunchShape {
    float noiseHz; // centre of the cut's rustle
    float noiseQ;
    float noiseTau;
    float bodyHz; // the stalk's snap or the fruit's body
    float bodyGain;
    int grains;  // separate snaps in one cut
    float juicy; // a falling resonant sweep: wet plants
};

SynthesizedSound Crunch(const CrunchShape& s, int variant, float seconds) {
    auto out = Mono(seconds);
    Noise chance(static_cast<std::uint32_t>(97 + variant * 13));
    const float detune = 1 + 0.06f * static_cast<float>(variant - 1);
    for (int g = 0; g < s.grains; ++g) {
        const float at = g == 0 ? 0.0f : chance.Range(0.01f, seconds * 0.45f);
        const float gain = g == 0 ? 1.0f : chance.Range(0.35f, 0.7f);
        const float hz = s.noiseHz * detune * chance.Range(0.8f, 1.25f);
        AddNoise(
            out, at, seconds - at, 0.9f * gain, static_cast<std::uint32_t>(variant * 31 + g + 1),
            [tau = s.noiseTau](float t) { return Pluck(t, 0.0015f, tau); }, [hz](float) { return hz; },
            s.noiseQ);
    }
    if (s.bodyGain > 0)
        AddThump(out, 0, s.bodyHz * detune * 1.6f, s.bodyHz * detune, s.bodyGain, s.noiseTau * 1.2f, 0.01f);
    if (s.juicy > 0)
        AddNoise(
            out, 0.005f, seconds, s.juicy, static_cast<std::uint32_t>(variant + 71),
            [](float t) { return Pluck(t, 0.004f, 0.05f); },
            [detune](float t) { return Glide(t, 1800 * detune, 350, 0.05f); }, 4.0f);
    return Finish(std::move(out), 1, 0.8f);
}

// Thin dry stalks: a bright rustle of many small snaps.
SynthesizedSound CrunchGrain(int v, float seconds) {
    return Crunch({4200, 1.2f, 0.025f, 260, 0.25f, 4, 0}, v, seconds);
}
// Leaves and soft bolls: a crisp tear with a soft middle.
SynthesizedSound CrunchLeafy(int v, float seconds) {
    return Crunch({2300, 1.6f, 0.03f, 320, 0.35f, 2, 0.15f}, v, seconds);
}
// Tomatoes and pumpkins: a round squelchy pop.
SynthesizedSound CrunchJuicy(int v, float seconds) {
    return Crunch({1200, 2.0f, 0.02f, 170, 0.7f, 1, 0.6f}, v, seconds);
}
// Corn and sunflowers: a woody crack.
SynthesizedSound CrunchStalk(int v, float seconds) {
    return Crunch({1500, 4.5f, 0.03f, 210, 0.5f, 2, 0}, v, seconds);
}
// Carrots: pulled from the ground, a low earthy pluck.
SynthesizedSound CrunchRoot(int v, float seconds) {
    return Crunch({800, 1.4f, 0.04f, 140, 0.8f, 2, 0.2f}, v, seconds);
}

// [SECTION] effects

// The harvester explodes: a deep boom, a blast of noise closing down, crackle and a room.
SynthesizedSound Explosion(int, float seconds) {
    auto out = Mono(seconds);
    AddThump(out, 0, 95, 32, 1.1f, 0.35f, 0.08f);
    AddNoise(
        out, 0, 1.6f, 1.6f, 17, [](float t) { return Pluck(t, 0.004f, 0.28f); },
        [](float t) { return Glide(t, 5000, 180, 0.12f); }, 0.6f);
    Noise crackle(23);
    for (int i = 0; i < 38; ++i) {
        const float at = crackle.Range(0.03f, 1.1f);
        const float gain = 0.5f * (1.1f - at) * crackle.Unit();
        AddNoise(
            out, at, 0.02f, gain, static_cast<std::uint32_t>(100 + i),
            [](float t) { return Pluck(t, 0.0005f, 0.004f); },
            [hz = crackle.Range(1500, 5000)](float) { return hz; }, 1.5f);
    }
    return Finish(WithRoom(out, 0.35f, 0.6f), 2, 0.9f);
}

// A button: a short rounded pop that rises, friendly rather than clicky.
SynthesizedSound ButtonClick(int, float seconds) {
    auto out = Mono(seconds);
    Phase p;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = T(static_cast<int>(i));
        out[i] = Pluck(t, 0.001f, 0.018f) * Sine(p.Advance(Glide(t, 520, 1250, 0.012f)));
    }
    AddNoise(
        out, 0, 0.01f, 0.25f, 9, [](float t) { return Pluck(t, 0.0003f, 0.002f); },
        [](float) { return 6000.0f; }, 1);
    return Finish(std::move(out), 1, 0.7f);
}

// A plant icon lands in its counter: a tiny water-drop blip (played many times in a row).
SynthesizedSound PlantLanded(int v, float seconds) {
    auto out = Mono(seconds);
    const float base = 700 + 60 * static_cast<float>(v);
    Phase p;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = T(static_cast<int>(i));
        out[i] = Pluck(t, 0.002f, 0.03f) * Sine(p.Advance(Glide(t, base, base * 2.2f, 0.02f)));
    }
    AddMarimba(out, 0.0f, base * 2, 0.35f, 0.05f);
    return Finish(std::move(out), 1, 0.6f);
}

// The harvester reaches a new level: a quick rising arpeggio of bells with a shimmer on top.
SynthesizedSound LevelUp(int, float seconds) {
    auto out = Mono(seconds);
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        AddBell(out, 0.065f * static_cast<float>(i), MidiToHz(notes[i]), 0.5f, i == 3 ? 0.35f : 0.16f, 2.0f,
                1.6f);
        AddMarimba(out, 0.065f * static_cast<float>(i), MidiToHz(notes[i] - 12), 0.3f, 0.12f);
    }
    AddBell(out, 0.26f, MidiToHz(91), 0.18f, 0.3f, 3.5f, 1.2f);
    return Finish(WithRoom(out, 0.25f, 0.5f), 2, 0.85f);
}

// The results pop up: a soft swoosh and a warm falling-then-resolving marimba figure.
SynthesizedSound GameOverPopup(int, float seconds) {
    auto out = Mono(seconds);
    AddNoise(
        out, 0, 0.35f, 0.35f, 41, [](float t) { return Adsr(t, 0.18f, 0.15f, 0.1f, 1, 0.06f); },
        [](float t) { return Glide(t, 600, 3500, 0.2f); }, 1.2f);
    const float notes[] = {79, 76, 72};
    for (int i = 0; i < 3; ++i)
        AddMarimba(out, 0.18f + 0.1f * static_cast<float>(i), MidiToHz(notes[i]), 0.5f, 0.22f);
    for (float n : {60.0f, 64.0f, 67.0f, 72.0f}) AddMarimba(out, 0.5f, MidiToHz(n), 0.28f, 0.45f);
    AddBell(out, 0.5f, MidiToHz(84), 0.15f, 0.4f, 2, 1);
    return Finish(WithRoom(out, 0.3f, 0.6f), 2, 0.85f);
}

// A new field opens: a bright brass-like fanfare on saws with a filter that opens, and glints.
SynthesizedSound UnlockedLevel(int, float seconds) {
    auto out = Mono(seconds);
    struct Note {
        float at, len, midi;
    };
    const Note notes[] = {{0, 0.12f, 67},    {0.12f, 0.12f, 72}, {0.24f, 0.12f, 76}, {0.36f, 1.1f, 79},
                          {0.36f, 1.1f, 72}, {0.36f, 1.1f, 76},  {0.36f, 1.1f, 60}};
    for (const Note& n : notes) {
        Phase a, b;
        Svf f;
        const float hz = MidiToHz(n.midi);
        const int from = Frames(n.at);
        const int length = std::min(static_cast<int>(out.size()) - from, Frames(n.len + 0.4f));
        for (int i = 0; i < length; ++i) {
            const float t = T(i);
            const float env = Adsr(t, n.len, 0.012f, 0.25f, 0.6f, 0.12f);
            const float raw =
                0.5f * (Saw(a.Advance(hz), hz / Rate) + Saw(b.Advance(hz * 1.004f), hz * 1.004f / Rate));
            const float cutoff = 600 + 3200 * Adsr(t, n.len, 0.03f, 0.3f, 0.35f, 0.1f);
            out[static_cast<std::size_t>(from + i)] += 0.22f * env * f.Low(raw, cutoff, 0.9f);
        }
    }
    Noise glint(5);
    for (int i = 0; i < 7; ++i)
        AddBell(out, 0.4f + 0.09f * static_cast<float>(i),
                MidiToHz(84 + std::array{0, 4, 7, 12, 7, 12, 16}[static_cast<std::size_t>(i)]), 0.12f, 0.18f,
                3.5f, 1.0f);
    AddThump(out, 0.36f, 120, 50, 0.5f, 0.15f);
    return Finish(WithRoom(out, 0.3f, 0.7f), 2, 0.88f);
}

// The player picks up a sheaf: a two-note coin glint.
SynthesizedSound SheafCollected(int, float seconds) {
    auto out = Mono(seconds);
    AddBell(out, 0, MidiToHz(83), 0.45f, 0.06f, 2.0f, 1.3f);
    AddBell(out, 0.07f, MidiToHz(88), 0.55f, 0.14f, 2.0f, 1.3f);
    AddMarimba(out, 0, MidiToHz(71), 0.25f, 0.06f);
    return Finish(std::move(out), 1, 0.75f);
}

// The gift opens on a new skin: a rising swoosh, a burst of sparkles and a chime chord.
SynthesizedSound GiftOpen(int, float seconds) {
    auto out = Mono(seconds);
    AddNoise(
        out, 0, 0.5f, 0.45f, 61, [](float t) { return Adsr(t, 0.35f, 0.3f, 0.1f, 1, 0.05f); },
        [](float t) { return 400 + 7000 * t * t * 4; }, 1.5f);
    Noise sparkle(8);
    const float pentatonic[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 14; ++i) {
        const float at = 0.33f + 0.035f * static_cast<float>(i) + sparkle.Range(0, 0.02f);
        const float n =
            84 + pentatonic[static_cast<int>(sparkle.Unit() * 5)] + (sparkle.Unit() < 0.4f ? 12.0f : 0.0f);
        AddBell(out, at, MidiToHz(n), 0.1f, 0.2f, 3.5f, 1.0f);
    }
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) AddBell(out, 0.36f, MidiToHz(n), 0.2f, 0.6f, 2.0f, 1.2f);
    AddThump(out, 0.35f, 200, 70, 0.35f, 0.08f);
    return Finish(WithRoom(out, 0.4f, 0.75f), 2, 0.88f);
}

// [SECTION] table

struct Recipe {
    std::string_view name;
    float seconds; // the whole sound, its room's tail included
    SynthesizedSound (*render)(int variant, float seconds);
};
constexpr Recipe kRecipes[] = {
    {"engine_hum", 1.0f, EngineHum},
    {"harvester_fell", 0.7f, HarvesterFell},
    {"crunch_grain", 0.16f, CrunchGrain},
    {"crunch_leafy", 0.15f, CrunchLeafy},
    {"crunch_juicy", 0.2f, CrunchJuicy},
    {"crunch_stalk", 0.17f, CrunchStalk},
    {"crunch_root", 0.18f, CrunchRoot},
    {"explosion", 2.3f, Explosion},
    {"button_click", 0.09f, ButtonClick},
    {"plant_landed", 0.14f, PlantLanded},
    {"level_up", 1.5f, LevelUp},
    {"game_over_popup", 2.1f, GameOverPopup},
    {"unlocked_level", 2.9f, UnlockedLevel},
    {"sheaf_collected", 0.45f, SheafCollected},
    {"gift_open", 2.7f, GiftOpen},
};
constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kRecipes)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();
} // namespace

// [SECTION] interface

std::span<const std::string_view> SfxRecipes::Names() {
    return kNames;
}

std::optional<SynthesizedSound> SfxRecipes::Render(std::string_view name, int variant) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return r.render(std::clamp(variant, 0, 15), r.seconds);
    return std::nullopt;
}

std::optional<float> SfxRecipes::Length(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return r.seconds;
    return std::nullopt;
}

} // namespace game
