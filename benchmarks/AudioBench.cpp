// The game's sounds: how long start-up synthesis takes, what mixing costs, and every effect and
// track written as WAV to /tmp/cropline_audio so a person can listen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "Figures.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "game/framework/AutoPooler.h"
#include "game/presentation/audio/AudioEventExt.h"
#include "game/presentation/audio/AudioLibrary.h"
#include "game/presentation/audio/AudioObject.h"
#include "game/presentation/audio/MusicScore.h"
#include "game/presentation/audio/MusicSettings.h"
#include "game/presentation/audio/MusicSynth.h"
#include "game/presentation/audio/SfxRecipes.h"
#include "game/presentation/audio/SimpleAudioEvent.h"
#include "game/presentation/audio/Synth.h"

namespace {

// Renders each named effect in variants 0 to 2 and then the two music themes, with one clock
// reading between them so that effects and music get figures of their own. The third figure is
// their sum. DoNotOptimize keeps the compiler from dropping renders whose sound nobody uses.
void BM_AudioSynthesis(benchmark::State& state) {
    double effectsMs = 0, musicMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (std::string_view name : game::SfxRecipes::Names())
            for (int v = 0; v < 3; ++v) benchmark::DoNotOptimize(game::SfxRecipes::Render(name, v));
        auto mid = std::chrono::steady_clock::now();
        // Loading the score happens inside the timed span, so the music figure covers reading it
        // as well as rendering it.
        for (const char* score : {"audio/music/menu_theme", "audio/music/match_theme"})
            benchmark::DoNotOptimize(game::MusicSynth::Render(game::MusicScore::Load(score)));
        auto end = std::chrono::steady_clock::now();
        effectsMs = std::chrono::duration<double, std::milli>(mid - start).count();
        musicMs = std::chrono::duration<double, std::milli>(end - mid).count();
    }
    bench::Figure("audio.synth_effects_ms", effectsMs, "ms");
    bench::Figure("audio.synth_music_ms", musicMs, "ms");
    bench::Figure("audio.synth_ms", effectsMs + musicMs, "ms");
}
// One pass is enough: the times are assigned, not summed, so further passes would simply overwrite
// them.
BENCHMARK(BM_AudioSynthesis)->Iterations(1);

// What the sounds cost start-up: reading every authored event and the music settings (all the
// first frame waits for), then making their clips through the library's queue at the game's budget
// of 5 ms a frame: the longest frame and how many frames it takes.
void BM_AudioStartup(benchmark::State& state) {
    double loadMs = 0, longest = 0;
    int frames = 0;
    for (auto _ : state) {
        // Starts from a cleared library, so that what an earlier benchmark loaded does not shorten
        // the times measured here.
        game::AudioLibrary::Clear();
        engine::AudioDevice::Open(engine::AudioOutput::Loopback);
        auto start = std::chrono::steady_clock::now();
        // The iterator does not descend into subfolders, so files under audio/music are not picked
        // up here. The stem drops folder and extension: audio/x.json is loaded as "x". A missing
        // audio folder throws.
        for (const auto& entry : std::filesystem::directory_iterator(engine::Resources::Root() / "audio"))
            if (entry.path().extension() == ".json") game::AudioLibrary::Load(entry.path().stem().string());
        game::MusicSettings::Load();
        loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        bool done = false;
        // The count goes up after the call that reports done as well, so that last frame is
        // included: done on the third call gives 3, and an empty queue still gives 1.
        for (frames = 0; !done; ++frames) {
            auto frame = std::chrono::steady_clock::now();
            done = game::AudioLibrary::Pump(5);
            // Times the call itself rather than relying on the budget handed to Pump, so a frame
            // that overruns 5 ms shows in the figure.
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame).count());
        }
        engine::AudioDevice::Close();
        game::AudioLibrary::Clear();
    }
    bench::Figure("audio.startup_load_ms", loadMs, "ms");
    bench::Figure("audio.synth_frame_max_ms", longest, "ms");
    bench::Figure("audio.synth_frames", frames, "frames");
}
BENCHMARK(BM_AudioStartup)->Iterations(1);

// A busy match's mix: 24 effects and the music sounding at once, rendered by the loopback device
// (the same mixer the speakers get), as a share of one core; and the allocations of playing pooled
// effects frame after frame once the pool is warm.
void BM_AudioMix(benchmark::State& state) {
    double cpuPct = 0, allocsPerFrame = 0;
    for (auto _ : state) {
        engine::AudioDevice::Open(engine::AudioOutput::Loopback);
        {
            // The inner block destroys the scene, with its pools and sources, before the device is
            // closed below.
            engine::Scene scene("AudioBench");
            auto& pools = scene.CreateGameObject("Pools");
            auto& pooler = pools.AddComponent<game::AutoPooler>();
            engine::Prefab player("audio/AudioObject", [](engine::GameObject& root) {
                root.AddComponent<engine::AudioSource>();
                root.AddComponent<game::AudioObject>();
            });
            // The pooler is given the prefab's address, so the prefab has to stay alive for as
            // long as effects are played.
            pooler.AudioObjectTemplate = &player;
            auto effect = std::make_shared<game::SimpleAudioEvent>();
            effect->Clips = {game::AudioLibrary::Clip("crunch_grain:0"),
                             game::AudioLibrary::Clip("crunch_grain:1")};
            auto loop = std::make_shared<game::SimpleAudioEvent>();
            loop->Clips = {game::AudioLibrary::Clip("engine_hum")};
            loop->_isLooping = true;
            auto music = std::make_shared<game::SimpleAudioEvent>();
            music->Clips = {game::AudioLibrary::Clip("audio/music/match_theme")};
            music->_isLooping = true;
            int clip = -1;
            // These 23 loops and the looping music keep sounding for the whole run; the short
            // effects started in runFrames come on top.
            for (int i = 0; i < 23; ++i) game::AudioEventExt::PoolPlay(*loop, engine::Vector3(0), clip);
            game::AudioEventExt::PoolPlay(*music, engine::Vector3(0), clip);
            // Sample frames in one sixtieth of a second, two floats each for stereo: at 48000 Hz
            // that is 800 frames and 1600 floats. The buffer is made once, out here, so it adds
            // nothing to the allocations counted per frame.
            const int frame = engine::AudioDevice::Frequency() / 60;
            std::vector<float> out(static_cast<std::size_t>(frame) * 2);
            auto runFrames = [&](int frames) {
                for (int f = 0; f < frames; ++f) {
                    // No frame loop runs in this benchmark, so the game clock is moved by hand, in
                    // step with the deltas passed below.
                    engine::Time::time += 1.0 / 60;
                    // Every sixth frame makes ten effects a second, 100 in the measured run. The
                    // pool is swept every 300 frames, five seconds of game time; f restarts at 0
                    // with each call, so a run opens with both.
                    if (f % 6 == 0) game::AudioEventExt::PoolPlay(*effect, engine::Vector3(0), clip);
                    if (f % 300 == 0) pooler.CheckAndReturn();
                    game::AudioObject::UpdateAll(1.0f / 60);
                    engine::AudioDevice::Render(out);
                    engine::AudioDevice::Update(1.0f / 60);
                }
            };
            // Warm-up of 20 game seconds, with 200 effects and four sweeps, so that the pool and
            // other lists grow before counting begins.
            runFrames(1200);
            const std::uint64_t allocs = bench::AllocationCount();
            auto start = std::chrono::steady_clock::now();
            runFrames(600);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The counter is program-wide, so the difference is averaged over the 600 frames: 60
            // allocations would give 0.1.
            allocsPerFrame = static_cast<double>(bench::AllocationCount() - allocs) / 600;
            // 600 frames are 10 seconds of sound, so 0.2 s of elapsed time gives 2 %. The span
            // covers all of runFrames, pooling and updates included, not the mixing alone.
            cpuPct = seconds / 10.0 * 100;
        }
        engine::AudioDevice::Close();
    }
    bench::Figure("audio.mix_cpu_pct", cpuPct, "%");
    bench::Figure("audio.alloc_per_frame", allocsPerFrame, "allocations");
}
BENCHMARK(BM_AudioMix)->Iterations(1);

// Renders variant 0 of each effect and both themes afresh, without the library, and counts the
// files that were really written.
void BM_AudioWriteWavs(benchmark::State& state) {
    const std::filesystem::path dir = "/tmp/cropline_audio";
    int written = 0;
    for (auto _ : state) {
        std::error_code ec;
        // With the error code a failure here does not throw; clips that then cannot be written are
        // just left out of the count.
        std::filesystem::create_directories(dir, ec);
        auto write = [&](const std::string& file, const game::SynthesizedSound& s) {
            auto clip = engine::AudioClip::FromFloat(file, s.samples, s.channels, game::synth::Rate);
            if (clip->WriteWav((dir / (file + ".wav")).string())) ++written;
        };
        // Render may give back nothing for a name; such a name is skipped.
        for (std::string_view name : game::SfxRecipes::Names())
            if (auto s = game::SfxRecipes::Render(name, 0)) write(std::string(name), *s);
        // The bare name serves as the file name and the folder is added just for loading; with the
        // folder in it, the WAV path would point into a subfolder that is not created here.
        for (const char* score : {"menu_theme", "match_theme"})
            write(score,
                  game::MusicSynth::Render(game::MusicScore::Load(std::string("audio/music/") + score)));
    }
    bench::Figure("audio.wav_files", written, "files");
}
BENCHMARK(BM_AudioWriteWavs)->Iterations(1);

} // namespace
