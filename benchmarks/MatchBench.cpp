// Figures of a whole headless match on the largest field with its bots: simulated seconds per wall
// second as authored; the share of frames that touch the heap once the match is under way and peak
// memory with the field grown to 200,000 plants; and the cost of a frame of play on that field filled
// with 10,000 and with 200,000 plants: what each gathered plant adds, and a frame that gathers
// nothing.
#include <benchmark/benchmark.h>

#include <sched.h>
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
#include "game/field/FieldPlants.h"
#include "game/field/PlantBatches.h"
#include "game/field/PlayField.h"
#include "game/flow/GameManager.h"
#include "game/flow/HeadlessSession.h"
#include "game/framework/UpdateSystem.h"
#include "game/harvester/HarvesterMachine.h"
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

MatchRun PlayLargestField(int side = 0, double truckScale = 1) {
    LargestFieldMatch match({.autopilot = true, .plantsPerTileSide = side}, truckScale);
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

// The plants the largest field holds with every tile grown to `side` plants a side (0: as authored),
// read as soon as the field is filled.
double PlantsOnLargestField(int side) {
    return bench::InChild<double>([side] {
        LargestFieldMatch match({.autopilot = true, .plantsPerTileSide = side});
        for (long frames = 0; frames < 60L * 10 && !game::GameManager::MatchRunning(); ++frames)
            engine::FrameLoop::RunFrame(match.scene, 1.0f / 60);
        auto* field = match.scene.FindObjectOfType<game::PlayField>(true);
        return field ? static_cast<double>(field->PlacedPlants()) : 0.0;
    });
}

// The tile side that grows the largest field to about `plants`, and the truck scale that keeps a
// truck as many plants as on the authored field: chains grow and crash as authored, and the
// difference is the plants themselves.
struct Density {
    int side = 1;
    double truckScale = 1;
};
Density DensityFor(double plants) {
    static const double tiles = PlantsOnLargestField(1), authored = PlantsOnLargestField(0);
    if (tiles <= 0 || authored <= 0) return {};
    const int side = std::max(1, static_cast<int>(std::lround(std::sqrt(plants / tiles))));
    return {side, side * side * tiles / authored};
}

// One match on the field grown to 200,000 plants, in a program of its own: its peak memory is the
// match's, not the bench's so far.
MatchRun PlayDenseLargestField() {
    const Density dense = DensityFor(200000);
    return PlayLargestField(dense.side, dense.truckScale);
}
const bench::FreshMeasure<MatchRun> denseMatch("dense-match", &PlayDenseLargestField);

// The same seeded match five times, each in a fresh process: the quickest keeps a busy machine's
// hiccups out of the speed. The heap and memory figures come from one match on the field grown to
// 200,000 plants, where a plant's share of them would show.
void BM_FullMatch(benchmark::State& state) {
    for (auto _ : state) {
        double best = 0;
        for (int i = 0; i < 5 && !std::getenv("CROPLINE_ALLOC_SITES"); ++i)
            best = std::max(best, bench::InChild<MatchRun>([] { return PlayLargestField(); }).realtimeFactor);
        const MatchRun run = bench::InFreshProcess<MatchRun>("dense-match");
        if (best > 0) bench::Figure("match.realtime_factor", best, "x");
        bench::Figure("match.realtime_factor_200k", run.realtimeFactor, "x");
        bench::Figure("match.alloc_frames_pct", run.allocFramesPct, "%");
        bench::Figure("match.peak_rss_mb", run.peakRssMb, "MB");
    }
}
BENCHMARK(BM_FullMatch)->Iterations(1)->Unit(benchmark::kSecond);

// The cost of a simulated frame of play on the largest field with every tile grown to `side`
// plants a side (0: as authored) and trucks that take `truckScale` times the authored amount: the median of
// 60-frame batches over the first 20 s of play (from one second in), in microseconds. Runs in a child
// process, so each density starts from a clean program.
// After the batches of play, the same field with every harvester stopped where it stands (bots still
// think, the physics still steps, the crops still stand around the reels): `standingUs` is the
// median 60-frame batch of that, a frame in which nothing is gathered.
struct DensityRun {
    double frameUs = 0;
    double plants = 0;
    double gatheredPerFrame = 0; // plants gathered a frame over the batches of play
    double standingUs = 0;
};
// Keeps this process (and the children it starts) on the core it runs on now, until it goes out of
// scope: moving between cores mid-run would enter the figures as noise.
class PinnedToThisCore {
public:
    PinnedToThisCore() {
        const int cpu = sched_getcpu();
        _pinned = cpu >= 0 && sched_getaffinity(0, sizeof(_before), &_before) == 0;
        if (!_pinned) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        _pinned = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~PinnedToThisCore() {
        if (_pinned) sched_setaffinity(0, sizeof(_before), &_before);
    }
    PinnedToThisCore(const PinnedToThisCore&) = delete;
    PinnedToThisCore& operator=(const PinnedToThisCore&) = delete;

private:
    cpu_set_t _before{};
    bool _pinned = false;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
// One 60-frame batch in microseconds a frame; 0 when the match stopped running inside it.
double TimedBatch(engine::Scene& scene, long& frames) {
    auto t0 = std::chrono::steady_clock::now();
    int batch = 0;
    for (; batch < 60 && game::GameManager::MatchRunning(); ++batch)
        engine::FrameLoop::RunFrame(scene, 1.0f / 60);
    frames += batch;
    if (batch < 60) return 0;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 60;
}
DensityRun MeasureInChild(int side, double truckScale = 1, std::size_t batchCount = 20) {
    return bench::InChild<DensityRun>([side, truckScale, batchCount] {
        LargestFieldMatch match({.autopilot = true, .plantsPerTileSide = side}, truckScale);
        engine::Scene& scene = match.scene;
        game::HeadlessSession& session = *match.session;
        game::FieldPlants* plants = nullptr;
        std::vector<double> batches, standing;
        double playStart = -1, gathered = 0;
        long frames = 0;
        while (!session.Done() && frames < 60L * 60 && batches.size() < batchCount) {
            const bool running = game::GameManager::MatchRunning();
            if (running && playStart < 0) playStart = engine::Time::time;
            if (!running || engine::Time::time - playStart < 1.0) {
                engine::FrameLoop::RunFrame(scene, 1.0f / 60);
                ++frames;
                continue;
            }
            if (!plants)
                if (auto* batchesRoot = scene.FindObjectOfType<game::PlantBatches>(true))
                    plants = &batchesRoot->Plants();
            const double before = plants ? plants->GatheredCount() : 0;
            const double us = TimedBatch(scene, frames);
            if (us <= 0) continue;
            batches.push_back(us);
            gathered += (plants ? plants->GatheredCount() : 0) - before;
        }
        std::vector<game::HarvesterMachine*> harvesters;
        scene.FindObjectsOfType(harvesters);
        for (auto* h : harvesters) h->Stop();
        for (int warm = 0; warm < 60 && game::GameManager::MatchRunning(); ++warm)
            engine::FrameLoop::RunFrame(scene, 1.0f / 60);
        while (standing.size() < 10 && game::GameManager::MatchRunning())
            if (const double us = TimedBatch(scene, frames); us > 0) standing.push_back(us);
        DensityRun run;
        run.frameUs = Median(batches);
        run.standingUs = Median(standing);
        run.gatheredPerFrame = batches.empty() ? 0 : gathered / (60.0 * static_cast<double>(batches.size()));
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
        auto run = [](double plants, std::size_t batchCount = 20) {
            const Density d = DensityFor(plants);
            return MeasureInChild(d.side, d.truckScale, batchCount);
        };
        // CROPLINE_DENSITY_PROFILE=N plays only the N-plant field, for 55 batches (or
        // CROPLINE_DENSITY_BATCHES): one long process to point a profiler at.
        if (const char* profile = std::getenv("CROPLINE_DENSITY_PROFILE")) {
            const char* batches = std::getenv("CROPLINE_DENSITY_BATCHES");
            const long count = batches ? std::clamp(std::atol(batches), 1L, 1000L) : 55L;
            const DensityRun only = run(std::atof(profile), static_cast<std::size_t>(count));
            bench::Figure("match.plants_profiled", only.plants, "plants");
            bench::Figure("match.step_us_profiled", only.frameUs, "us");
            bench::Figure("match.gathered_per_frame_profiled", only.gatheredPerFrame, "plants");
            continue;
        }
        // The per-plant and standing figures compare the two densities, and a shared machine's
        // load swings by more than the difference between them. So each round plays both, one
        // right after the other (in turn first), on the one core the bench was started on; each
        // round gives its own comparison, and the median round's is the figure. The frame times
        // are the quickest of all rounds.
        const PinnedToThisCore pinned;
        std::vector<double> perPlant, standingRatio;
        DensityRun small{1e30, 0, 0, 1e30}, large{1e30, 0, 0, 1e30};
        for (int round = 0; round < 7; ++round) {
            DensityRun r10, r200;
            if (round % 2 == 0) {
                r10 = run(10000);
                r200 = run(200000);
            } else {
                r200 = run(200000);
                r10 = run(10000);
            }
            for (auto [r, best] : {std::pair{&r10, &small}, std::pair{&r200, &large}}) {
                const double standing =
                    r->standingUs > 0 ? std::min(best->standingUs, r->standingUs) : best->standingUs;
                if (r->frameUs > 0 && r->frameUs < best->frameUs) *best = *r;
                best->standingUs = standing;
            }
            const double extraPlants = r200.gatheredPerFrame - r10.gatheredPerFrame;
            if (r10.frameUs > 0 && r200.frameUs > 0 && extraPlants > 0)
                perPlant.push_back((r200.frameUs - r10.frameUs) / extraPlants);
            if (r10.standingUs > 0 && r200.standingUs > 0)
                standingRatio.push_back(r200.standingUs / r10.standingUs);
        }
        bench::Figure("match.plants_10k", small.plants, "plants");
        bench::Figure("match.plants_200k", large.plants, "plants");
        bench::Figure("match.step_us_10k", small.frameUs, "us");
        bench::Figure("match.step_us_200k", large.frameUs, "us");
        bench::Figure("match.gathered_per_frame_10k", small.gatheredPerFrame, "plants");
        bench::Figure("match.gathered_per_frame_200k", large.gatheredPerFrame, "plants");
        bench::Figure("match.us_per_gathered_plant", Median(perPlant), "us");
        for (auto [name, r] :
             {std::pair{"match.standing_us_10k", &small}, std::pair{"match.standing_us_200k", &large}})
            bench::Figure(name, r->standingUs < 1e30 ? r->standingUs : 0, "us");
        bench::Figure("match.standing_ratio_200k_vs_10k", Median(standingRatio), "ratio");
    }
}
BENCHMARK(BM_MatchStepDensity)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
