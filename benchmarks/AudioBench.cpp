// The game's sounds: how long start-up synthesis takes, what mixing costs, and every effect and
// track written as WAV to /tmp/cropline_audio so a person can listen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "Figures.h"
#include "engine/audio/Audio.h"
#include "game/presentation/audio/AudioLibrary.h"
#include "game/presentation/audio/MusicScore.h"
#include "game/presentation/audio/MusicSynth.h"
#include "game/presentation/audio/SfxRecipes.h"
#include "game/presentation/audio/Synth.h"

namespace {

void BM_AudioSynthesis(benchmark::State& state) {
    double effectsMs = 0, musicMs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (std::string_view name : game::SfxRecipes::Names())
            for (int v = 0; v < 3; ++v) benchmark::DoNotOptimize(game::SfxRecipes::Render(name, v));
        auto mid = std::chrono::steady_clock::now();
        for (const char* score : {"audio/music/menu_theme", "audio/music/match_theme"})
            benchmark::DoNotOptimize(game::MusicSynth::Render(game::MusicScore::Load(score)));
        auto end = std::chrono::steady_clock::now();
        effectsMs = std::chrono::duration<double, std::milli>(mid - start).count();
        musicMs = std::chrono::duration<double, std::milli>(end - mid).count();
    }
    bench::Figure("audio.synth_effects_ms", effectsMs, "ms");
    bench::Figure("audio.synth_music_ms", musicMs, "ms");
}
BENCHMARK(BM_AudioSynthesis)->Iterations(1);

void BM_AudioWriteWavs(benchmark::State& state) {
    const std::filesystem::path dir = "/tmp/cropline_audio";
    int written = 0;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        auto write = [&](const std::string& file, const game::SynthesizedSound& s) {
            auto clip = engine::AudioClip::FromFloat(file, s.samples, s.channels, game::synth::Rate);
            if (clip->WriteWav((dir / (file + ".wav")).string())) ++written;
        };
        for (std::string_view name : game::SfxRecipes::Names())
            if (auto s = game::SfxRecipes::Render(name, 0)) write(std::string(name), *s);
        for (const char* score : {"menu_theme", "match_theme"})
            write(score,
                  game::MusicSynth::Render(game::MusicScore::Load(std::string("audio/music/") + score)));
    }
    bench::Figure("audio.wav_files", written, "files");
}
BENCHMARK(BM_AudioWriteWavs)->Iterations(1);

} // namespace
