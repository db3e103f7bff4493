/*
 * Renders a score as a queue of small closures that Run works through under a time budget. The
 * constructor sizes the buffers and queues the whole job: for each instrument, clear the mono dry
 * buffer, render its notes into it, then pan it into the stereo mix and the room's send. After the
 * instruments come the reverb, the levelling, the soft clip and the final scaling. The closures
 * share the buffers, reverb and peak in Work, so they must run in the order they were queued.
 * Sound that passes the end wraps to the start, which keeps the loop whole.
 */
#include "game/presentation/audio/MusicSynth.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include "game/presentation/audio/Synth.h"

// [SECTION] index: voices, drums, mix
namespace game {
namespace {
using namespace synth;

// Seconds from the note's own start, not from the track's.
float T(int i) {
    return static_cast<float>(i) / Rate;
}

// Adds `length` samples from `from` into `out`, wrapping past the end: a looped track's last notes
// ring on into its start, as they do when it loops.
template <class F> void Write(std::vector<float>& out, int from, int length, F&& sample) {
    // With size 100, from 90 and length 20, frames 90 to 99 are filled, then 0 to 9. Capping the
    // length at the size keeps a note from lapping onto itself. The size must not be zero, because
    // of the modulo below. Samples are asked for strictly in order, since the voices advance their
    // oscillators and filters on each call.
    const int size = static_cast<int>(out.size());
    length = std::min(length, size);
    int at = from % size;
    for (int i = 0; i < length; ++i) {
        out[static_cast<std::size_t>(at)] += sample(i);
        if (++at == size) at = 0;
    }
}

// [SECTION] voices

void Marimba(std::vector<float>& out, int from, float hz, float gain, float) {
    Phase p1, p4;
    Noise noise(static_cast<std::uint32_t>(from));
    // Higher notes die sooner: up to 600 Hz tau is 0.6, at 1000 Hz it is 0.4, and from 1500 Hz it
    // stays at 0.15. The authored note length plays no part; a tau of 0.6 renders 3 seconds.
    const float tau = std::clamp(0.9f - hz / 2000, 0.15f, 0.6f);
    Write(out, from, Frames(tau * 5), [&](int i) {
        const float t = T(i);
        return gain * (Sine(p1.Advance(hz)) * Pluck(t, 0.002f, tau) +
                       0.3f * Sine(p4.Advance(hz * 3.93f)) * Pluck(t, 0.001f, tau * 0.15f) +
                       0.08f * noise.Next() * Pluck(t, 0.0003f, 0.003f));
    });
}

// A plucked string (Karplus-Strong): a burst of noise round a delay line that loses its highs.
void PluckString(std::vector<float>& out, int from, float hz, float gain, float seconds) {
    // The delay line holds one period in whole samples, which sets the pitch. At least two cells
    // are needed so that the averaging below has two different samples to mix.
    const int period = std::max(2, static_cast<int>(Rate / hz));
    std::vector<float> line(static_cast<std::size_t>(period));
    Noise noise(static_cast<std::uint32_t>(from + 7));
    OnePole soften;
    for (float& v : line) v = soften.Low(noise.Next(), 8000);
    std::size_t at = 0;
    float last = 0;
    const int gate = Frames(seconds);
    Write(out, from, gate + Frames(0.25f), [&](int i) {
        // The factor multiplies a sum of two cells, so the gain per trip is twice it: 0.996 while
        // the note is held, 0.94 once it is released. Above 0.5 the string would grow instead of
        // fading.
        const float damping = i < gate ? 0.498f : 0.47f;
        const std::size_t after = at + 1 == line.size() ? 0 : at + 1;
        const float v = line[at];
        // Each cell becomes the damped sum of itself and its neighbour, which wears down the highs
        // a little more on every trip round the line.
        line[at] = damping * (v + line[after]);
        at = after;
        // Smooths only what is heard; the line itself is left alone, so the decay does not change.
        last += 0.5f * (v - last);
        return gain * 1.4f * last;
    });
}

// Warm chords: three detuned saws through a low pass that breathes slowly.
void Pad(std::vector<float>& out, int from, float hz, float gain, float seconds) {
    Phase a, b, c, lfo;
    Svf filter;
    // The small spread makes the saws drift against each other: a 400 Hz note sounds at 398.4, 400
    // and 402 Hz.
    const float ha = hz * 0.996f, hb = hz, hc = hz * 1.005f;
    // Rendering goes on 0.8 seconds past the note's length, so the release is not cut off at the
    // gate.
    Write(out, from, Frames(seconds + 0.8f), [&](int i) {
        const float t = T(i);
        const float env = Adsr(t, seconds, 0.18f, 0.6f, 0.75f, 0.35f);
        const float raw =
            Saw(a.Advance(ha), ha / Rate) + Saw(b.Advance(hb), hb / Rate) + Saw(c.Advance(hc), hc / Rate);
        // The sweep moves 450 Hz either side of 1300, from 850 to 1750 Hz, once in about 3.3
        // seconds. Each note has its own sweep, begun with the note.
        const float cutoff = 1300 + 450 * Sine(lfo.Advance(0.3f));
        return gain * 0.25f * env * filter.Low(raw, cutoff, 0.7f);
    });
}

// A round plucked bass: saw and a sine an octave down, the filter snapping shut after the attack.
void Bass(std::vector<float>& out, int from, float hz, float gain, float seconds) {
    Phase saw, sub;
    Svf filter;
    Write(out, from, Frames(seconds + 0.15f), [&](int i) {
        const float t = T(i);
        const float env = Adsr(t, seconds, 0.004f, 0.3f, 0.7f, 0.05f);
        // The cutoff sinks back towards 220 Hz as the pluck dies, so the saw brightens only the
        // attack and the sine carries the held part.
        const float cutoff = 220 + 1400 * Pluck(t, 0.002f, 0.07f);
        const float s = 0.6f * filter.Low(Saw(saw.Advance(hz), hz / Rate), cutoff, 1.1f) +
                        0.7f * Sine(sub.Advance(hz * 0.5f));
        return gain * env * s;
    });
}

// Glockenspiel-like FM bell.
void Bell(std::vector<float>& out, int from, float hz, float gain, float) {
    Phase carrier, modulator;
    const float tau = 0.5f;
    Write(out, from, Frames(tau * 5), [&](int i) {
        const float t = T(i);
        // The modulation fades with a time of 0.15 seconds against the note's 0.5, so the strike
        // is bright and the ring nearly pure.
        const float mod = Sine(modulator.Advance(hz * 3.5f)) * 1.8f * std::exp(-t / 0.15f);
        carrier.Advance(hz);
        // The modulation is in radians while the oscillator's phase counts whole cycles, hence the
        // division: 1.8 radians is about 0.29 of a cycle.
        return gain * 0.6f * Pluck(t, 0.002f, tau) * Sine(carrier.value + mod / TwoPi);
    });
}

// A soft square lead with a late vibrato.
void Lead(std::vector<float>& out, int from, float hz, float gain, float seconds) {
    Phase p, vibrato;
    Svf filter;
    Write(out, from, Frames(seconds + 0.2f), [&](int i) {
        const float t = T(i);
        // No vibrato for the first 0.18 seconds, then it grows to its full depth at 0.43. Full
        // depth is 0.6 percent of the pitch, 3 Hz either way at 500 Hz, so short notes stay
        // straight.
        const float depth = std::clamp((t - 0.18f) * 4, 0.0f, 1.0f) * 0.006f;
        const float f = hz * (1 + depth * Sine(vibrato.Advance(5.5f)));
        const float env = Adsr(t, seconds, 0.01f, 0.2f, 0.7f, 0.08f);
        return gain * 0.35f * env * filter.Low(Square(p.Advance(f), f / Rate, 0.4f), 2600, 0.8f);
    });
}

// [SECTION] drums

void Drum(std::vector<float>& out, int from, int key, float gain) {
    // The seed comes from the place and the drum, so a score gives the same seeds each time it is
    // rendered while hits at different frames get different ones.
    Noise noise(static_cast<std::uint32_t>(from * 3 + key));
    Phase p;
    Svf f;
    OnePole hp;
    switch (key) {
    case 'k': // kick: a falling sine with a click on top
        Write(out, from, Frames(0.45f), [&](int i) {
            const float t = T(i);
            return gain * (Pluck(t, 0.001f, 0.16f) * Sine(p.Advance(Glide(t, 150, 48, 0.035f))) +
                           0.25f * noise.Next() * Pluck(t, 0.0002f, 0.002f));
        });
        break;
    case 's': // snare: a tuned body and a bright rattle of noise
        Write(out, from, Frames(0.3f), [&](int i) {
            const float t = T(i);
            return gain * (0.5f * Pluck(t, 0.001f, 0.04f) * Sine(p.Advance(Glide(t, 260, 180, 0.02f))) +
                           0.6f * Pluck(t, 0.001f, 0.07f) * f.Band(noise.Next(), 3500, 0.7f));
        });
        break;
    case 'c': // clap: three quick bursts and a short tail
        Write(out, from, Frames(0.3f), [&](int i) {
            const float t = T(i);
            // The tail starts its own clock at 22 ms. The bursts open at 0, 9 and 17 ms for 8 ms
            // each, so the last one overlaps the tail by 3 ms.
            float env = Pluck(t - 0.022f, 0.001f, 0.08f);
            for (float at : {0.0f, 0.009f, 0.017f})
                env += (t >= at && t < at + 0.008f) ? Pluck(t - at, 0.0005f, 0.004f) : 0;
            return gain * 0.9f * env * f.Band(noise.Next(), 1400, 1.2f);
        });
        break;
    case 'h': // closed hat
        Write(out, from, Frames(0.06f), [&](int i) {
            return gain * 0.45f * Pluck(T(i), 0.0005f, 0.012f) *
                   hp.High(f.Band(noise.Next(), 9000, 0.8f), 6000);
        });
        break;
    case 'o': // open hat
        Write(out, from, Frames(0.4f), [&](int i) {
            return gain * 0.35f * Pluck(T(i), 0.001f, 0.1f) * hp.High(f.Band(noise.Next(), 8500, 0.8f), 6000);
        });
        break;
    case 'z': // shaker: a soft swell of fine noise
        Write(out, from, Frames(0.09f), [&](int i) {
            const float t = T(i);
            return gain * 0.45f * Adsr(t, 0.03f, 0.02f, 0.02f, 0.5f, 0.02f) * hp.High(noise.Next(), 7000);
        });
        break;
    case 't': // tom
        Write(out, from, Frames(0.35f), [&](int i) {
            const float t = T(i);
            return gain * 0.7f * Pluck(t, 0.001f, 0.12f) * Sine(p.Advance(Glide(t, 180, 110, 0.05f)));
        });
        break;
    case 'r': // rim: a short wooden knock
        Write(out, from, Frames(0.06f), [&](int i) {
            const float t = T(i);
            return gain * 0.6f * Pluck(t, 0.0005f, 0.012f) *
                   f.Band(Sine(p.Advance(1700)) + 0.4f * noise.Next(), 1700, 3);
        });
        break;
    // An unknown letter adds nothing to the track.
    default:
        break;
    }
}

void RenderNote(MusicScore::Voice voice, std::vector<float>& out, int from, int key, float gain,
                float seconds) {
    // For drums the key is a letter code, not a pitch ('k' is 107), so this frequency goes unused
    // there. Drums also ignore the note's length.
    const float hz = MidiToHz(static_cast<float>(key));
    switch (voice) {
    case MusicScore::Voice::Marimba:
        Marimba(out, from, hz, gain, seconds);
        break;
    case MusicScore::Voice::Pluck:
        PluckString(out, from, hz, gain, seconds);
        break;
    case MusicScore::Voice::Pad:
        Pad(out, from, hz, gain, seconds);
        break;
    case MusicScore::Voice::Bass:
        Bass(out, from, hz, gain, seconds);
        break;
    case MusicScore::Voice::Bell:
        Bell(out, from, hz, gain, seconds);
        break;
    case MusicScore::Voice::Lead:
        Lead(out, from, hz, gain, seconds);
        break;
    case MusicScore::Voice::Drums:
        Drum(out, from, key, gain);
        break;
    }
}
} // namespace

// [SECTION] mix

struct MusicSynth::Work {
    // Queued steps hold references to notes and instruments in here, so the score must not be
    // changed once the queue is built.
    MusicScore score;
    SynthesizedSound sound;
    // Both are mono with one value per frame, where the sound has two. Each instrument in turn
    // uses dry; send gathers them all for the room.
    std::vector<float> send, dry;
    Reverb reverb{0.72f, 0.45f};
    float peak = 0;
    std::vector<std::function<void()>> steps;
    // The first step not yet run. It only moves forward, so no step runs twice.
    std::size_t next = 0;
};

namespace {
// Seconds of output one step of mixing, room or mastering covers.
constexpr int kChunk = Rate;
} // namespace

MusicSynth::MusicSynth(MusicScore score) : _work(std::make_unique<Work>()) {
    Work& w = *_work;
    w.score = std::move(score);
    const MusicScore& sc = w.score;
    const float step = sc.StepSeconds();
    // At least one frame, even for a score with no steps, because Write takes the remainder by the
    // buffer's size.
    const int frames = std::max(1, Frames(sc.LengthSeconds()));
    w.sound.channels = 2;
    w.sound.samples.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    w.send.assign(static_cast<std::size_t>(frames), 0.0f);
    w.dry.assign(static_cast<std::size_t>(frames), 0.0f);
    // Queues the body once per stretch of frames, `to` not included, with the last stretch cut to
    // fit. The body is copied into each step because the steps outlive this constructor.
    auto chunks = [&](auto&& body) {
        for (int from = 0; from < frames; from += kChunk)
            w.steps.push_back([body, from, to = std::min(frames, from + kChunk)] { body(from, to); });
    };

    // Each instrument: its notes a pattern's track at a time, then panned into the mix.
    for (std::size_t inst = 0; inst < sc.Instruments.size(); ++inst) {
        const MusicScore::Instrument& instrument = sc.Instruments[inst];
        // The buffer still holds the instrument before; without this its notes would be mixed in
        // again.
        w.steps.push_back([&w] { std::fill(w.dry.begin(), w.dry.end(), 0.0f); });
        int patternStart = 0;
        for (int p : sc.Arrangement) {
            const MusicScore::Pattern& pattern = sc.Patterns[static_cast<std::size_t>(p)];
            for (const MusicScore::Track& track : pattern.tracks) {
                if (track.instrument != static_cast<int>(inst)) continue;
                // A step renders one key of a note: a pad's long chord tone takes a few
                // milliseconds, a pluck far less.
                for (const MusicNote& note : track.notes)
                    for (int key : note.keys)
                        w.steps.push_back([&w, &note, &instrument, patternStart, step, key] {
                            // Counted from the track's start, so a pattern with an odd number of
                            // steps flips which of the next pattern's steps swing. With steps of
                            // 0.125 seconds and a swing of 0.5, step 5 starts at 0.625 + 0.0625 =
                            // 0.6875 seconds.
                            const int at = patternStart + note.step;
                            const float swing = (at % 2 == 1) ? w.score.Swing * step : 0.0f;
                            RenderNote(instrument.voice, w.dry, Frames(static_cast<float>(at) * step + swing),
                                       key, note.velocity, static_cast<float>(note.length) * step);
                        });
            }
            // Advances even when this instrument rests for the whole pattern, which keeps the
            // instruments aligned.
            patternStart += pattern.Steps;
        }
        // Equal-power pan.
        const float angle = (instrument.Pan + 1) * 0.25f * std::numbers::pi_v<float>;
        // In the centre both cosine and sine are about 0.707, and 1.41 brings them back to nearly
        // 1, so a centred instrument plays at its Volume on both sides. Hard left gives 1.41 and
        // 0.
        const float left = std::cos(angle) * instrument.Volume * 1.41f;
        const float right = std::sin(angle) * instrument.Volume * 1.41f;
        // Pan is left out: the room is fed in mono.
        const float send = instrument.Volume * instrument.Reverb;
        // Queued inside the instrument loop, so it runs after this instrument's last note and
        // before the next one clears the buffer.
        chunks([&w, left, right, send](int from, int to) {
            for (int i = from; i < to; ++i) {
                const auto f = static_cast<std::size_t>(i);
                w.sound.samples[f * 2] += w.dry[f] * left;
                w.sound.samples[f * 2 + 1] += w.dry[f] * right;
                w.send[f] += w.dry[f] * send;
            }
        });
    }

    // The room first hears the loop's last seconds, so its tail at the end rings into the start.
    w.steps.push_back([&w, frames] {
        // The output is thrown away; only the state left in the reverb matters. A track shorter
        // than 3 seconds is heard once from its start.
        for (int i = std::max(0, frames - Frames(3)); i < frames; ++i) {
            float l = 0, r = 0;
            w.reverb.Process(w.send[static_cast<std::size_t>(i)], l, r);
        }
    });
    // The reverb carries its state from one stretch to the next, so these must follow the warm-up
    // and each other in order.
    chunks([&w](int from, int to) {
        for (int i = from; i < to; ++i) {
            const auto f = static_cast<std::size_t>(i);
            float l = 0, r = 0;
            w.reverb.Process(w.send[f], l, r);
            w.sound.samples[f * 2] += 0.9f * l;
            w.sound.samples[f * 2 + 1] += 0.9f * r;
        }
    });
    // Mastering: no DC, a gentle soft clip over a hot level, then the final peak.
    w.steps.push_back([&w] {
        // These work on the whole track at once, since one gain must serve all of it. A level of
        // 1.2 pushes the loudest parts into the soft clip that follows.
        RemoveDc(w.sound.samples, 2, true);
        Normalize(w.sound.samples, 1.2f);
    });
    chunks([&w](int from, int to) {
        // Frames become interleaved left and right samples, hence the doubling.
        for (std::size_t i = static_cast<std::size_t>(from) * 2; i < static_cast<std::size_t>(to) * 2; ++i) {
            w.sound.samples[i] = SoftClip(w.sound.samples[i]);
            // The peak builds up over all the stretches and is complete only when the last step
            // reads it.
            w.peak = std::max(w.peak, std::abs(w.sound.samples[i]));
        }
    });
    w.steps.push_back([&w] {
        // A silent track has a peak of 0 and skips the division. Otherwise the loudest sample ends
        // at 0.89: a peak of 0.8 gives a gain of about 1.11.
        if (w.peak > 0)
            for (float& s : w.sound.samples) s *= 0.89f / w.peak;
        w.dry = {};
        w.send = {};
    });
}

// Defined here because destroying the unique_ptr needs the full Work, which the header only
// declares.
MusicSynth::~MusicSynth() = default;

bool MusicSynth::Run(double budgetMs) {
    Work& w = *_work;
    const auto start = std::chrono::steady_clock::now();
    while (w.next < w.steps.size()) {
        // The time is checked after the step, so a budget of 0 still makes progress, and a long
        // step can overrun the budget by its own length.
        w.steps[w.next++]();
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() >=
            budgetMs)
            break;
    }
    return Done();
}

bool MusicSynth::Done() const {
    return _work->next >= _work->steps.size();
}

SynthesizedSound MusicSynth::Take() {
    // No elapsed time reaches an infinite budget, so this returns only when the queue is finished.
    // The sound is then moved out, so take it once.
    Run(std::numeric_limits<double>::infinity());
    return std::move(_work->sound);
}

SynthesizedSound MusicSynth::Render(const MusicScore& score) {
    // Works on its own copy of the score and blocks until the whole track is made.
    return MusicSynth(score).Take();
}

} // namespace game
