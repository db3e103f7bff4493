// Figures of a whole headless match on the largest field with its bots: simulated seconds per wall
// second, the share of frames that touch the heap once the match is under way, and peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Figures.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/loop/FrameLoop.h"
#include "game/content/GameScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/HeadlessSession.h"
#include "game/framework/UpdateSystem.h"
#include "game/progress/GameData.h"
#include "game/progress/LevelsSettings.h"

namespace {

void BM_FullMatch(benchmark::State& state) {
    for (auto _ : state) {
        engine::Application::isHeadless = true;
        engine::Random::InitState(1);
        engine::Scene scene("Game");
        engine::FrameLoop::ResetClock();
        game::UpdateSystem::Init();
        game::GameScene built = game::GameScene::Build(scene, {.autopilot = true}); // as --headless plays
        std::string largest = std::to_string(game::LevelsSettings::Count(built.levels));
        game::HeadlessSession session(*built.manager, {1, largest, built.levels});

        long frames = 0, allocatingFrames = 0, countedFrames = 0;
        // CROPLINE_ALLOC_SITES=N lists the N busiest call stacks that allocate in counted frames.
        const char* sites = std::getenv("CROPLINE_ALLOC_SITES");
        bool playing = false;
        double playStart = 0;
        auto t0 = std::chrono::steady_clock::now();
        while (!session.Done() && frames < 60L * 60 * 10) {
            std::uint64_t before = bench::AllocationCount();
            bool counted =
                playing && game::GameManager::MatchRunning() && engine::Time::time - playStart > 1.0;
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
        bench::Figure("match.realtime_factor", wall > 0 ? simulated / wall : 0, "x");
        bench::Figure("match.alloc_frames_pct",
                      countedFrames ? 100.0 * static_cast<double>(allocatingFrames) / countedFrames : 0, "%");
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        bench::Figure("match.peak_rss_mb", static_cast<double>(usage.ru_maxrss) / 1024.0, "MB");
    }
}
BENCHMARK(BM_FullMatch)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
