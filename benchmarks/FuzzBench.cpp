// Figures of hostile input: checksum-valid, mutated store files opened through the store, and mutated
// authored files through their loaders, all in process. An input that crashes ends the run; one that
// is answered wrongly, or takes over a second, counts as a failure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "../tests/game/progress/SaveFuzz.h"
#include "../tests/integration/AssetFuzz.h"
#include "Figures.h"
#include "game/progress/GameDataSaveObject.h"

namespace {

constexpr long kInputs = 100000;

// Runs a fuzzer once, with the log off; `seconds` is how long it took.
template <class Fuzz> auto RunOnce(benchmark::State& state, Fuzz fuzz, double& seconds) {
    fuzzkit::QuietLog quiet;
    decltype(fuzz()) result;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) result = fuzz();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return result;
}

void BM_EnvelopeFuzz(benchmark::State& state) {
    double seconds = 0;
    progress_fuzz::Result result = RunOnce(
        state, [] { return progress_fuzz::SaveFuzz(20240612u).RunEnvelopes(kInputs); }, seconds);
    game::GameData::ResetForTests();
    if (result.failures) std::fprintf(stderr, "envelope fuzz: %s\n", result.firstFailure.c_str());
    bench::Figure("fuzz.envelope_inputs", static_cast<double>(result.inputs), "inputs");
    bench::Figure("fuzz.envelope_set_aside", static_cast<double>(result.setAside), "inputs");
    bench::Figure("fuzz.envelope_failures", static_cast<double>(result.failures + result.slow), "inputs");
    if (result.inputs > 0) bench::Figure("fuzz.envelope_input_us", seconds * 1e6 / result.inputs, "us");
}
BENCHMARK(BM_EnvelopeFuzz)->Iterations(1);

void BM_AssetFuzz(benchmark::State& state) {
    double seconds = 0;
    asset_fuzz::Result result = RunOnce(
        state, [] { return asset_fuzz::AssetFuzz(20240613u).Run(kInputs); }, seconds);
    if (result.failures) std::fprintf(stderr, "asset fuzz: %s\n", result.firstFailure.c_str());
    if (result.slow) std::fprintf(stderr, "asset fuzz, slow: %s\n", result.firstSlow.c_str());
    bench::Figure("fuzz.asset_inputs", static_cast<double>(result.inputs), "inputs");
    bench::Figure("fuzz.asset_refused", static_cast<double>(result.refused), "inputs");
    bench::Figure("fuzz.asset_failures", static_cast<double>(result.failures + result.slow), "inputs");
    if (result.inputs > 0) bench::Figure("fuzz.asset_input_us", seconds * 1e6 / result.inputs, "us");
}
BENCHMARK(BM_AssetFuzz)->Iterations(1);

// A record with lists of 100,000 entries, as a damaged or hostile save could hold: read once at
// start, it must cost next to nothing.
void BM_HugeRecordRead(benchmark::State& state) {
    std::string text = "{";
    auto list = [&](const char* key, const std::string& entry) {
        text += std::string("\"") + key + "\":[";
        for (int i = 0; i < 100000; ++i) text += (i ? "," : "") + entry;
        text += "],";
    };
    list("HarvestedPlantsData", R"({"id":"wheat","count":1})");
    list("LevelToBest", R"({"Id":"A","Best":5})");
    list("UnlockedSkinGroups", R"("skins_farm")");
    text += R"("playerName":"Big"})";
    std::uint64_t runs = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game::GameDataSaveObject r = game::GameDataSaveObject::FromJson(text);
        r.RebuildLookups();
        benchmark::DoNotOptimize(r);
        ++runs;
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    bench::Figure("save.huge_record_read_ms", ms / static_cast<double>(runs), "ms");
}
BENCHMARK(BM_HugeRecordRead)->MinTime(0.3);

} // namespace
