// Figures of the save record: the mutated texts its reader survives (the fuzz test's inputs, in
// full), and the cost of reading and writing a typical record.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "../tests/game/progress/SaveFuzz.h"
#include "Figures.h"
#include "game/progress/GameDataSaveObject.h"

namespace {

constexpr long kFuzzInputs = 100000;

// The counts come from the last run while the time covers the whole loop, so the cost per input
// holds only with the single iteration registered below.
void BM_SaveFuzz(benchmark::State& state) {
    progress_fuzz::Result result;
    fuzzkit::QuietLog quiet;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // GameData keeps static state, so it is reset before the run, and again after it to leave
        // nothing for later benchmarks.
        game::GameData::ResetForTests();
        // The fixed seed makes the inputs the same from one run to the next, so figures can be
        // compared.
        progress_fuzz::SaveFuzz fuzz(20240611u);
        result = fuzz.Run(kFuzzInputs);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    game::GameData::ResetForTests();
    bench::Figure("fuzz.save_inputs", static_cast<double>(result.inputs), "inputs");
    bench::Figure("fuzz.save_failures", static_cast<double>(result.failures), "inputs");
    bench::Figure("fuzz.save_unreadable", static_cast<double>(result.unreadable), "inputs");
    bench::Figure("fuzz.save_partly_read", static_cast<double>(result.partlyRead), "inputs");
    // 100,000 inputs in 2 s would give 20 us each.
    if (result.inputs > 0) bench::Figure("fuzz.save_input_us", seconds * 1e6 / result.inputs, "us");
}
BENCHMARK(BM_SaveFuzz)->Iterations(1);

// A record after a dozen fields: a few kinds harvested, a best per field, a handful of skin groups.
game::GameDataSaveObject TypicalRecord() {
    // The bests run from 16.5 for field 1 to 88 for field 12. CopyLookupsToLists comes last
    // because it can only carry over lookup entries that are already there.
    game::GameDataSaveObject r;
    r.playerName = "Harvester 42";
    r.lastOpenLevel = -1;
    r.LastOpenLevelId = "field_12_grand_estate";
    for (const char* id : {"pumpkin", "cotton", "lavender", "tomato"})
        r.HarvestedPlantsData.push_back({id, 87});
    for (int i = 1; i <= 12; ++i)
        r.BestLookup["field_" + std::to_string(i)] = 10.0f + 6.5f * static_cast<float>(i);
    r.UnlockedSkinGroupsLookup = {"skins_farm", "skins_neon", "skins_desert", "skins_winter"};
    r.LeaderboardData = {4821, 2950};
    r.CopyLookupsToLists();
    return r;
}

// One pass goes the whole way round: parse, rebuild the lookups, copy them back to the lists,
// write. The source text is made before the clock starts.
void BM_RecordReadWrite(benchmark::State& state) {
    const std::string text = TypicalRecord().ToJson();
    std::uint64_t runs = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        game::GameDataSaveObject r = game::GameDataSaveObject::FromJson(text);
        r.RebuildLookups();
        r.CopyLookupsToLists();
        // Keeps the compiler from dropping the written text, which nothing else uses.
        benchmark::DoNotOptimize(r.ToJson());
        ++runs;
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    bench::Figure("save.record_read_write_us", us / static_cast<double>(runs), "us");
    bench::Figure("save.record_bytes", static_cast<double>(text.size()), "bytes");
}
// The library picks the iteration count to fill 0.3 s, which is why the function counts its own
// runs for the average.
BENCHMARK(BM_RecordReadWrite)->MinTime(0.3);

} // namespace
