// Crash safety and cost of the preferences store's Save().
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include "Figures.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsKillTrials.h"

namespace {
namespace fs = std::filesystem;

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "cropline-prefs-bench-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in the string's own buffer, so on success pattern
    // holds the real directory name. A failure becomes an empty path, which both callers test for.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

void BM_SaveKillTrials(benchmark::State& state) {
    engine::KillTrialReport report;
    for (auto _ : state) {
        fs::path dir = MakeTempDir();
        if (dir.empty()) {
            state.SkipWithError("no temporary directory");
            return;
        }
        // Each round gets a fresh directory, so no files of an earlier one can affect the report,
        // and only the last report is published.
        report = engine::RunKillTrials(dir, 2000, 7u);
        fs::remove_all(dir);
    }
    bench::Figure("save.kill_trials", report.trials, "trials");
    bench::Figure("save.lost", report.lost, "trials");
    bench::Figure("save.set_aside", report.setAside, "files");
}
BENCHMARK(BM_SaveKillTrials)->Iterations(1);

// A save of a typical game record: two syncs, a link and two renames.
void BM_SaveTime(benchmark::State& state) {
    fs::path dir = MakeTempDir();
    if (dir.empty()) {
        state.SkipWithError("no temporary directory");
        return;
    }
    auto prefs = engine::Prefs::Open(dir);
    const std::string gamedata(16 * 1024, 'g');
    int counter = 0;
    int saves = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The changing counter makes the stored content differ from one save to the next.
        prefs.SetInt("counter", ++counter);
        prefs.SetString("gamedata", gamedata);
        if (prefs.Save()) ++saves;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Averages over the successful saves, though the time includes failed ones too: 200 saves in
    // 0.5 s give 2,500 us. With none, no figure is written.
    if (saves > 0) bench::Figure("save.time_16k", seconds * 1e6 / saves, "us");
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveTime)->Iterations(200);

} // namespace
