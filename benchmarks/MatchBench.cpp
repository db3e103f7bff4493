// Figures of a whole headless match on the largest field with its bots: simulated seconds per wall
// second, the share of frames that touch the heap once the match is under way, and peak memory;
// and the cost of a frame of play on that field filled with 10,000 and with 200,000 plants.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <type_traits>

#include "ChildProcess.h"
#include "Figures.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "game/content/GameScene.h"
#include "game/content/ProcessState.h"
#include "game/field/PlayField.h"
#include "game/flow/GameManager.h"
#include "game/flow/HeadlessSession.h"
#include "game/framework/UpdateSystem.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"
#include "game/records/GameConfigManage.h"

namespace {

struct MatchRun {
    double realtimeFactor = 0, allocFramesPct = 0, peakRssMb = 0;
};

// A seeded match on the largest field with its bots, played by the autopilot as --headless plays
// it; trucks take `truckScale` times the authored amount.
struct HeadlessStart {
    HeadlessStart() {
        engine::Application::isHeadless = true;
        engine::Random::InitState(1);
    }
};
struct LargestFieldMatch : HeadlessStart {
    explicit LargestFieldMatch(const game::GameScene::Options& options, double truckScale = 1) {
        game::ProcessState::ResetForScene();
        game::UpdateSystem::Init();
        built = game::GameScene::Build(scene, options);
        if (truckScale != 1) {
            auto& amount = built.config->config.Harvest.AmountPerTruck;
            amount = std::max<std::int64_t>(1, std::llround(static_cast<double>(amount) * truckScale));
        }
        const std::string largest = std::to_string(game::LevelsSettings::Count(built.levels));
        session.emplace(*built.manager, game::HeadlessSession::Options{1, largest, built.levels});
    }
    engine::Scene scene{"Game"};
    game::GameScene built;
    std::optional<game::HeadlessSession> session;
};

MatchRun PlayLargestField() {
    LargestFieldMatch match({.autopilot = true});
    engine::Scene& scene = match.scene;
    game::HeadlessSession& session = *match.session;

    long frames = 0, allocatingFrames = 0, countedFrames = 0;
    // CROPLINE_ALLOC_SITES=N lists the N busiest call stacks that allocate in counted frames.
    const char* sites = std::getenv("CROPLINE_ALLOC_SITES");
    bool playing = false;
    double playStart = 0;
    auto t0 = std::chrono::steady_clock::now();
    while (!session.Done() && frames < 60L * 60 * 10) {
        std::uint64_t before = bench::AllocationCount();
        bool counted = playing && game::GameManager::MatchRunning() && engine::Time::time - playStart > 1.0;
        if (sites) bench::TraceAllocations(counted);
        engine::FrameLoop::RunFrame(scene, 1.0f / 60);
        ++frames;
        if (!playing && game::GameManager::MatchRunning()) {
            playing = true;
            playStart = engine::Time::time;
        }
        // From one second into play: the steady state the match should not allocate in.
        if (playing && game::GameManager::MatchRunning() && engine::Time::time - playStart > 1.0) {
            ++countedFrames;
            if (bench::AllocationCount() != before) ++allocatingFrames;
        }
    }
    if (sites) {
        bench::TraceAllocations(false);
        std::fprintf(stderr, "%ld of %ld counted frames allocated\n", allocatingFrames, countedFrames);
        bench::PrintAllocationSites(stderr, static_cast<std::size_t>(std::atoi(sites)));
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double simulated = session.Summaries().empty() ? 0 : session.Summaries().back().gameSeconds;
    MatchRun run;
    run.realtimeFactor = wall > 0 ? simulated / wall : 0;
    run.allocFramesPct = countedFrames ? 100.0 * static_cast<double>(allocatingFrames) / countedFrames : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    run.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

// The same seeded match five times, each in a fresh process: the quickest keeps a busy machine's
// hiccups out of the speed; the heap and memory figures are the same every time but for noise.
void BM_FullMatch(benchmark::State& state) {
    for (auto _ : state) {
        MatchRun best;
        for (int i = 0; i < 5; ++i) {
            MatchRun run = bench::InChild<MatchRun>(PlayLargestField);
            best.realtimeFactor = std::max(best.realtimeFactor, run.realtimeFactor);
            best.allocFramesPct = std::max(best.allocFramesPct, run.allocFramesPct);
            best.peakRssMb = std::max(best.peakRssMb, run.peakRssMb);
            if (std::getenv("CROPLINE_ALLOC_SITES")) break;
        }
        bench::Figure("match.realtime_factor", best.realtimeFactor, "x");
        bench::Figure("match.alloc_frames_pct", best.allocFramesPct, "%");
        bench::Figure("match.peak_rss_mb", best.peakRssMb, "MB");
    }
}
BENCHMARK(BM_FullMatch)->Iterations(1)->Unit(benchmark::kSecond);

// The cost of a simulated frame of play on the largest field with every tile grown to `side`
// plants a side (0: as authored) and trucks that take `truckScale` times the authored amount: the median of
// 60-frame batches over the first 20 s of play (from one second in), in microseconds. Runs in a child
// process, so each density starts from a clean program.
struct DensityRun {
    double frameUs = 0;
    double plants = 0;
};
DensityRun MeasureInChild(int side, double truckScale = 1, std::size_t batchCount = 20) {
    return bench::InChild<DensityRun>([side, truckScale, batchCount] {
        LargestFieldMatch match({.autopilot = true, .plantsPerTileSide = side}, truckScale);
        engine::Scene& scene = match.scene;
        game::HeadlessSession& session = *match.session;
        std::vector<double> batches;
        double playStart = -1;
        long frames = 0;
        while (!session.Done() && frames < 60L * 60 && batches.size() < batchCount) {
            const bool running = game::GameManager::MatchRunning();
            if (running && playStart < 0) playStart = engine::Time::time;
            if (!running || engine::Time::time - playStart < 1.0) {
                engine::FrameLoop::RunFrame(scene, 1.0f / 60);
                ++frames;
                continue;
            }
            auto t0 = std::chrono::steady_clock::now();
            int batch = 0;
            for (; batch < 60 && game::GameManager::MatchRunning(); ++batch)
                engine::FrameLoop::RunFrame(scene, 1.0f / 60);
            frames += batch;
            if (batch == 60)
                batches.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                    60);
        }
        DensityRun run;
        if (!batches.empty()) {
            std::sort(batches.begin(), batches.end());
            run.frameUs = batches[batches.size() / 2];
        }
        if (auto* field = scene.FindObjectOfType<game::PlayField>(true))
            run.plants = static_cast<double>(field->PlacedPlants());
        return run;
    });
}

// The same match at both densities: a truck takes as many plants as the authored field needs
// for one, scaled by the density, so chains grow and crash as on the authored field and the
// difference is the plants themselves (more of them standing, more of them gathered a frame).
void BM_MatchStepDensity(benchmark::State& state) {
    for (auto _ : state) {
        // One plant a tile counts the tiles; the authored run counts the authored plants.
        const double tiles = MeasureInChild(1).plants, authored = MeasureInChild(0).plants;
        if (tiles <= 0 || authored <= 0) return;
        auto sideFor = [tiles](double plants) {
            return std::max(1, static_cast<int>(std::lround(std::sqrt(plants / tiles))));
        };
        auto run = [&](int side, std::size_t batchCount = 20) {
            return MeasureInChild(side, side * side * tiles / authored, batchCount);
        };
        // CROPLINE_DENSITY_PROFILE=N plays only the N-plant field, for 55 batches: one long
        // process to point a profiler at.
        if (const char* profile = std::getenv("CROPLINE_DENSITY_PROFILE")) {
            const DensityRun only = run(sideFor(std::atof(profile)), 55);
            bench::Figure("match.plants_profiled", only.plants, "plants");
            bench::Figure("match.step_us_profiled", only.frameUs, "us");
            continue;
        }
        DensityRun small{1e30, 0}, large{1e30, 0};
        for (int round = 0; round < 4; ++round) { // alternating, so a burst of load elsewhere hits both
            DensityRun s = run(sideFor(10000)), l = run(sideFor(200000));
            if (s.frameUs > 0 && s.frameUs < small.frameUs) small = s;
            if (l.frameUs > 0 && l.frameUs < large.frameUs) large = l;
        }
        bench::Figure("match.plants_10k", small.plants, "plants");
        bench::Figure("match.plants_200k", large.plants, "plants");
        bench::Figure("match.step_us_10k", small.frameUs, "us");
        bench::Figure("match.step_us_200k", large.frameUs, "us");
        bench::Figure("match.step_ratio_200k_vs_10k", small.frameUs > 0 ? large.frameUs / small.frameUs : 0,
                      "ratio");
    }
}
BENCHMARK(BM_MatchStepDensity)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
