/*
 * Runs the registered benchmarks and prints their figures as one JSON object per line. Benchmarks
 * report through Figure into a map shared by the whole process; main reads it only after the run,
 * adds a fuzz total and prints in name order. When RunFreshMeasureIfAsked returns true, the
 * program ends before any benchmark starts.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include "ChildProcess.h"
#include "Figures.h"
#include "engine/core/Log.h"

namespace bench {
namespace {
std::map<std::string, std::pair<double, std::string>>& Figures() {
    static std::map<std::string, std::pair<double, std::string>> figures;
    return figures;
}
// Google Benchmark's own table is not what ./bench promises; keep it quiet.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};
} // namespace

void Figure(const std::string& name, double value, const std::string& unit) {
    // A repeated name overwrites its earlier value, so when the library reruns a benchmark with
    // more iterations, the last run stands.
    Figures()[name] = {value, unit};
}

} // namespace bench

int main(int argc, char** argv) {
    engine::Log::SetConsoleSink(false);
    if (bench::RunFreshMeasureIfAsked()) return 0;
    benchmark::Initialize(&argc, argv);
    bench::SilentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Each fuzzer reports its own failures (fuzz.<name>_failures); together they are the fuzz figure.
    auto& figures = bench::Figures();
    double failures = 0;
    bool fuzzed = false;
    for (const auto& [name, figure] : figures)
        if (name.starts_with("fuzz.") && name.ends_with("_failures")) {
            failures += figure.first;
            fuzzed = true;
        }
    // Without fuzz figures no total appears, rather than a misleading zero.
    if (fuzzed) bench::Figure("fuzz.failures", failures, "inputs");
    for (auto& [name, figure] : bench::Figures())
        std::printf("{\"name\": \"%s\", \"value\": %.6g, \"unit\": \"%s\"}\n", name.c_str(), figure.first,
                    figure.second.c_str());
    return 0;
}
