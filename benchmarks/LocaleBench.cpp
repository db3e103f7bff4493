// The locale parser under randomised mutation: every mutated text must give a sound table.
#include <benchmark/benchmark.h>

#include "Figures.h"
#include "engine/core/Log.h"
#include "game/presentation/LocaleFuzzer.h"

namespace {

void BM_LocaleFuzz(benchmark::State& state) {
    game::LocaleFuzzer::Report report;
    for (auto _ : state) report = game::LocaleFuzzer::Run(100000, 20240601);
    if (report.failures > 0) engine::Log::Error("LocaleBench:: " + report.firstFailure);
    bench::Figure("fuzz.locale_inputs", report.inputs, "inputs");
    bench::Figure("fuzz.locale_failures", report.failures, "inputs");
}
BENCHMARK(BM_LocaleFuzz)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
